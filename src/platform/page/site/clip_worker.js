"use strict";
// The page's clip, made away from the page's thread: the program's core
// (plinkart_clip.js and .wasm, built from the same sources as the page's)
// runs here, headless, on the drawing and seed the page hands over, and its clip writer
// (page_clip_writer.cpp) hands each frame and the sound to WebCodecs'
// encoders through the muxer (mediabunny, loaded only here). The page
// learns the progress, then gets the file; to cancel, it ends this worker.

const kFramesPerSecond = 30;
const kSampleRate = 48000;
let muxer = null;  // the muxer's module, once loaded
const loadMuxer = async () => muxer || (muxer = await import("./mediabunny.js"));

// What this browser can encode: the picture as H.264 at the clip's size, the
// sound as AAC or Opus; null for what it cannot.
async function encoders(width, height) {
  const m = await loadMuxer();
  const video = typeof VideoEncoder === "function" && (await m.canEncodeVideo("avc", { width, height }));
  const sound = typeof AudioEncoder !== "function" ? null
    : (await m.canEncodeAudio("aac")) ? "aac" : (await m.canEncodeAudio("opus")) ? "opus" : null;
  return { video: video ? "avc" : null, sound };
}

// What the clip writer calls (EM_ASYNC_JS): each gives whether it could, and
// keeps why not.
const PlinkartClip = {
  output: null, video: null, audio: null, wanted: 1, soundCodec: "opus", error: "",
  failed(error) {
    this.error = `the browser's encoder failed: ${error.message || error}`;
    return 0;
  },

  async open(path, width, height, title, comment) {
    try {
      const m = await loadMuxer();
      const ogg = path.endsWith(".opus");
      this.output = new m.Output({
        format: ogg ? new m.OggOutputFormat() : new m.Mp4OutputFormat({ fastStart: "in-memory" }),
        target: new m.BufferTarget(),
      });
      // Sharp cells, a few of them changed at a time, and most frames held
      // (page_clip_writer.cpp): at lower rates the browsers' encoders smear
      // the changed cells; above it Chromium's gives no more (bench/RESULTS.md).
      if (width > 0) {
        this.video = new m.VideoSampleSource({ codec: "avc", bitrate: 12e6, keyFrameInterval: 10 });
        this.output.addVideoTrack(this.video, { frameRate: kFramesPerSecond });
      }
      this.audio = new m.AudioSampleSource({ codec: ogg ? "opus" : this.soundCodec, bitrate: 96000 });
      this.output.addAudioTrack(this.audio);
      this.output.setMetadataTags({ title, comment });
      await this.output.start();
      return 1;
    } catch (error) {
      return this.failed(error);
    }
  },

  // The picture as the desktop's clip paints it: BT.601 studio-range YUV
  // (Chromium labels it so; Firefox labels any H.264 it makes BT.709).
  async frame(i420, width, height, number) {
    try {
      const frame = new VideoFrame(i420, {
        format: "I420", codedWidth: width, codedHeight: height,
        colorSpace: { primaries: "smpte170m", transfer: "smpte170m", matrix: "smpte170m", fullRange: false },
        timestamp: Math.round(number * 1e6 / kFramesPerSecond), duration: Math.round(1e6 / kFramesPerSecond),
      });
      const sample = new muxer.VideoSample(frame);
      await this.video.add(sample);
      sample.close();
      frame.close();
      postMessage({ done: (number + 1) / kFramesPerSecond / this.wanted });
      return 1;
    } catch (error) {
      return this.failed(error);
    }
  },

  async sound(pcm, first) {
    try {
      const sample = new muxer.AudioSample({
        data: pcm.slice(), format: "s16", numberOfChannels: 1, sampleRate: kSampleRate, timestamp: first / kSampleRate,
      });
      await this.audio.add(sample);
      sample.close();
      if (!this.video) postMessage({ done: (first + pcm.length) / kSampleRate / this.wanted });
      return 1;
    } catch (error) {
      return this.failed(error);
    }
  },

  async finish() {
    try {
      await this.output.finalize();
      return 1;
    } catch (error) {
      return this.failed(error);
    }
  },
};

let lastError = "";
const ready = new Promise((resolve) => {
  self.Module = {
    noInitialRun: true,
    print: () => {},
    printErr: (text) => { lastError = text; },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiateStreaming(fetch("plinkart_clip.wasm"), imports)
        .then((result) => receive(result.instance, result.module))
        .catch((error) => postMessage({ error: `the program could not be loaded: ${error.message}` }));
      return {};
    },
    onRuntimeInitialized: resolve,
  };
});
importScripts("plinkart_clip.js");

// The clip of bytes (the drawing's file) under name, `seconds` long, with
// the picture or the sound alone.
async function make({ name, bytes, seed, players, seconds, picture }) {
  const base = name.replace(/\.[^.]*$/, "");
  const can = await encoders(1280, 960);
  PlinkartClip.soundCodec = can.sound;
  PlinkartClip.wanted = seconds;
  const file = base + (picture ? ".mp4" : can.sound === "aac" ? ".m4a" : ".opus");
  await ready;
  FS.mkdirTree("/home/web_user/drawing");
  FS.writeFile("/home/web_user/drawing/" + name, bytes);
  const code = await Module.ccall("plinkart_clip", "number", ["string", "string", "number", "number", "number"],
                                  [base, file, seed, players, seconds], { async: true });
  if (code !== 0) return postMessage({ error: PlinkartClip.error || lastError || "the clip was not made" });
  const type = picture ? "video/mp4" : file.endsWith(".m4a") ? "audio/mp4" : "audio/ogg";
  postMessage({ file: new File([PlinkartClip.output.target.buffer], file, { type }) });
}

// A fault of this script in the middle of the program's run would leave the page waiting for ever.
addEventListener("unhandledrejection", (event) => postMessage({ error: String(event.reason) }));

onmessage = async ({ data }) => {
  try {
    if (data.probe) postMessage({ encoders: await encoders(1280, 960) });
    else await make(data);
  } catch (error) {
    postMessage({ error: error.message || String(error) });
  }
};
