// Plays the speaker's PCM as the page hands it over, block after block; runs
// silent (zeros) when nothing is left, and never drops a sample it was given.
// It says how many samples it has played in all, after every quantum that
// played some: the page reads its queue from that, not from the context's
// clock, which some engines let stall and jump while the sound plays on.
class SpeakerPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // samples of blocks[0] already played
    this.played = 0;
    this.port.onmessage = (event) => this.blocks.push(event.data);
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let filled = 0;
    while (filled < out.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const count = Math.min(out.length - filled, block.length - this.offset);
      out.set(block.subarray(this.offset, this.offset + count), filled);
      filled += count;
      this.offset += count;
      if (this.offset === block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    out.fill(0, filled);
    if (filled > 0) {
      this.played += filled;
      this.port.postMessage(this.played);
    }
    return true;
  }
}

registerProcessor("speaker-player", SpeakerPlayer);
