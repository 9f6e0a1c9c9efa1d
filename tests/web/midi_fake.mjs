// A Web MIDI of the tests' own, for browsers that reach no MIDI device here:
// installed before the page's scripts run, it offers one output, which
// records each message with its time, and one input the test plays on.
import fs from "node:fs";
import path from "node:path";

// Runs in the page, before its scripts.
export function installFakeMidi() {
  const port = (id, name, type) => ({ id, name, type, manufacturer: "", state: "connected", connection: "closed",
                                       onmidimessage: null, open() {}, close() {} });
  // [bytes, timestamp, when send was called]
  const output = Object.assign(port("out-1", "Test synth", "output"), {
    sent: [],
    send(data, timestamp) { this.sent.push([Array.from(data), timestamp || 0, performance.now()]); },
  });
  const input = port("in-1", "Test keys", "input");
  const access = { inputs: new Map([[input.id, input]]), outputs: new Map([[output.id, output]]), onstatechange: null,
                   sysexEnabled: false };
  const plugged = (on) => {
    output.state = on ? "connected" : "disconnected";
    if (on) access.outputs.set(output.id, output);
    else access.outputs.delete(output.id);
    if (access.onstatechange) access.onstatechange({ port: output });
  };
  window.testMidi = {
    output,
    play(bytes) { if (input.onmidimessage) input.onmidimessage({ data: new Uint8Array(bytes) }); },
    unplug: () => plugged(false),
    plug: () => plugged(true),
  };
  navigator.requestMIDIAccess = () => Promise.resolve(access);
}

// When each message leaves: at its time, or when it was sent if that is later.
export const leaves = ([, timestamp, called]) => Math.max(timestamp, called);

// The (channel, note) pairs a note-on left sounding, messages taken in the order they leave.
export function hanging(sent) {
  const sounding = new Set();
  for (const [bytes] of [...sent].sort((a, b) => leaves(a) - leaves(b))) {
    const key = `${(bytes[0] & 15) + 1}:${bytes[1]}`;
    if ((bytes[0] & 0xf0) === 0x90 && bytes[2] > 0) sounding.add(key);
    else if ((bytes[0] & 0xf0) === 0x80 || (bytes[0] & 0xf0) === 0x90) sounding.delete(key);
  }
  return [...sounding];
}

// What the output received, as the desktop's test client writes it (microseconds: status data data).
export function writeReceived(sent, file) {
  const hex = (byte) => byte.toString(16).padStart(2, "0");
  const lines = [...sent].sort((a, b) => leaves(a) - leaves(b))
    .map((message) => `${Math.round(leaves(message) * 1000)}: ${message[0].map(hex).join(" ")}`);
  fs.writeFileSync(file, lines.join("\n") + "\n");
  return path.resolve(file);
}
