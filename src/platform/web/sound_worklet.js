// Plays the speaker's PCM as the page hands it over, block after block; runs
// silent (zeros) when nothing is left, and never drops a sample it was given.
class SpeakerPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // samples of blocks[0] already played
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
    return true;
  }
}

registerProcessor("speaker-player", SpeakerPlayer);
