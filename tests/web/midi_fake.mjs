// A Web MIDI of the tests' own, for browsers that reach no MIDI device here:
// installed before the page's scripts run, it offers one output, which
// records each message with its time, and one input the test plays on. And
// what the sound worklet played when, to hold the messages' times against.
import { execFileSync } from "node:child_process";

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

// The notes a note-on left sounding: [start, null, channel, note].
export const hanging = (sent) => notesOf(sent).filter(([, length]) => length === null);

// The notes among the messages, in the order they start: [start, length, channel 1..16, note].
export function notesOf(sent) {
  const notes = [], open = new Map();
  for (const message of [...sent].sort((a, b) => leaves(a) - leaves(b))) {
    const [status, note, velocity] = message[0];
    const key = `${status & 15}:${note}`;
    if ((status & 0xf0) === 0x90 && velocity > 0) {
      open.set(key, notes.length);
      notes.push([leaves(message), null, (status & 15) + 1, note]);
    } else if (open.has(key)) {
      const started = notes[open.get(key)];
      started[1] = leaves(message) - started[0];
      open.delete(key);
    }
  }
  return notes;
}

// The same for a MIDI file (read by Debian's midicsv), its times in ms.
export function fileNotes(file) {
  const sent = [];
  let ticksPerBeat = 0, ticksPerMs = 0;
  for (const row of execFileSync("midicsv", [file], { encoding: "utf8" }).split("\n")) {
    const cells = row.split(",").map((cell) => cell.trim());
    if (cells[2] === "Header") ticksPerBeat = Number(cells[5]);
    if (cells[2] === "Tempo") ticksPerMs = ticksPerBeat * 1000 / Number(cells[3]);
    const status = { Note_on_c: 0x90, Note_off_c: 0x80 }[cells[2]];
    if (status) sent.push([[status | Number(cells[3]), Number(cells[4]), Number(cells[5])], Number(cells[1]) / ticksPerMs, 0]);
  }
  return notesOf(sent);
}

// Runs in the page once its sound runs: every report of the worklet (how
// many samples it has played) with the clock, and where each chord starts
// among the samples (a chord is one block; the silence between is handed 5 ms at a time).
export function recordWorklet() {
  const sound = Plinkart.sound, heard = sound.onPlayed, play = sound.play.bind(sound);
  window.workletRecord = { reports: [], chordSamples: [], rate: sound.context.sampleRate };
  sound.onPlayed = (count) => {
    workletRecord.reports.push([count, performance.now()]);
    heard(count);
  };
  sound.play = (pcm) => {
    if (pcm.length > 2000) workletRecord.chordSamples.push(sound.handed);
    play(pcm);
  };
}

// When the worklet played each chord's first sample, by the reports that came
// after it did: a report is late by however long the page was busy when it
// came, so the earliest that any report in the next quarter of a second puts it at.
export function chordTimes({ reports, chordSamples, rate }) {
  return chordSamples.map((sample) => {
    let at = reports.findIndex(([count]) => count > sample);
    if (at < 0) return NaN;
    const until = reports[at][1] + 250;
    let earliest = Infinity;
    for (; at < reports.length && reports[at][1] <= until; ++at)
      earliest = Math.min(earliest, reports[at][1] - (reports[at][0] - sample) * 1000 / rate);
    return earliest;
  }).filter(Number.isFinite);
}

// Each chord's note-on sent nearest to it, less the chord's time: ms late (early, below 0).
export function noteOnErrors(sent, times) {
  const starts = notesOf(sent).map(([start]) => start);
  return times.map((time) => starts.reduce((best, at) => (Math.abs(at - time) < Math.abs(best) ? at - time : best), Infinity));
}

export const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
