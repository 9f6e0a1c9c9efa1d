// The WebAssembly core under node against the native build: the same headless
// sessions write the same sound, MIDI, drawings, settings and closing page,
// byte for byte. (Screenshots need a PNG encoder, which only the page has.)
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { binary, freshFolder, nodeBinary, root } from "./support.mjs";

const assets = path.join(root, "assets");

// Runs a headless session in a fresh folder that holds the shipped drawings
// (the node build reads the machine's files, not the page's packed ones; it
// finds no help text, so no session opens the help).
function run(command, args) {
  const folder = freshFolder();
  fs.cpSync(path.join(assets, "drawing"), path.join(folder, "drawing"), { recursive: true });
  const out = execFileSync(command[0], [...command.slice(1), "--headless", ...args], { cwd: folder, timeout: 120000 });
  fs.writeFileSync(path.join(folder, "closing.txt"), out);
  return folder;
}

const sessions = [
  ["notes, save and load", 'Right wait:1000 d Right Right Down Down wait:2000 F3 "song" Enter wait:1000 ' +
                           'F10 y wait:500 F4 "song" Enter wait:1000 Esc'],
  ["players on a shipped drawing", 'Right F4 "CHORDS" Enter wait:500 F5 F5 F6 wait:4000 F6 wait:500 Esc'],
  ["the options menu", "Right Shift-F7 wait:500 Down Enter wait:500 Esc wait:500 Esc"],
  ["the opening demonstration", "wait:20000 Esc wait:500 Esc"],
];

for (const [name, keys] of sessions) {
  test(`${name}: the wasm build writes what the native build writes`, () => {
    const args = ["--seed", "11", "--keys", keys, "--audio-out", "sound.wav", "--midi-out", "notes.mid"];
    const native = run([binary], args);
    const wasm = run([process.execPath, nodeBinary], args);
    for (const file of ["closing.txt", "sound.wav", "notes.mid", "plinka.cfg", "drawing/song.pic"]) {
      const want = path.join(native, file);
      if (!fs.existsSync(want)) continue;
      assert.ok(fs.readFileSync(path.join(wasm, file)).equals(fs.readFileSync(want)),
                `${file} differs (${wasm} against ${native})`);
    }
  });
}

test("a screenshot under node is refused with a reason, and the run says so", () => {
  const folder = freshFolder();
  const result = spawnSync(process.execPath, [nodeBinary, "--headless", "--keys", "Right shot:a.png Esc"],
                           { cwd: folder, encoding: "utf8" });
  assert.equal(result.status, 1);
  assert.match(result.stderr, /PNG files come from the page's canvas/);
});
