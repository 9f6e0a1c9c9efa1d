// Writes the example drawings shipped with the program (assets/drawing) through
// the program's own file writer. Every drawing keeps to one pentatonic scale
// or to chords of one key, so whatever the players walk into sounds together.
//   plinkart_drawinggen OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "files/drawing_files.h"
#include "grid/song_grid.h"
#include "music/calibration.h"
#include "music/flash_path.h"

namespace {

std::string output_folder;

void Begin(int columns, int rows, double tempo = 1.5, uint8_t shape = Circle) {
  ResetProgramState();
  Grid.ColumnCount = static_cast<int8_t>(columns);
  Grid.RowCount = static_cast<int8_t>(rows);
  Grid.DotShape = shape;
  Timing.Tempo = tempo;
}

void Put(int column, int row, int note) {
  if (column < 1 || column > Grid.ColumnCount || row < 1 || row > Grid.RowCount) return;
  Cell(column, row).note = static_cast<NoteNumber>(note);
}

// Note numbers count semitones from A at 27.5 Hz (note 1); middle C is 40.
constexpr int kMiddleC = 40;

// Degree d of the major pentatonic scale on root (a note number); any whole d.
int Pentatonic(int root, int degree) {
  static const int steps[] = {0, 2, 4, 7, 9};
  const int octave = degree >= 0 ? degree / 5 : -((4 - degree) / 5);
  return root + 12 * octave + steps[degree - 5 * octave];
}

void Save(const std::string& name) {
  std::ofstream out(output_folder + "/" + name, std::ios::binary);
  out << DrawingText();
  if (!out) {
    std::cerr << "cannot write " << name << "\n";
    std::exit(1);
  }
}

// Rows of a picture: "#" marks a dot.
void Stamp(const std::vector<std::string>& rows, int left, int top, int (*note)(int column, int row)) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (rows[r][c] == '#') Put(left + static_cast<int>(c), top + static_cast<int>(r), note(int(c), int(r)));
}

// The title: PLINKA in rows 6 to 11, in solid dots (the octave of C3) for a
// clear word; each row of the letters a step of the scale, high at the top,
// each letter a step higher than the one before.
void Title() {
  static const std::vector<std::vector<std::string>> letters = {
      {"####.", "#...#", "#...#", "####.", "#....", "#...."}, {"#....", "#....", "#....", "#....", "#....", "#####"},
      {"#####", "..#..", "..#..", "..#..", "..#..", "#####"}, {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"},
      {"#...#", "#..#.", "###..", "#..#.", "#...#", "#...#"}, {".###.", "#...#", "#...#", "#####", "#...#", "#...#"},
  };
  Begin(40, 30);
  static int letter = 0;
  for (letter = 0; letter < 6; ++letter)
    Stamp(letters[letter], 3 + 6 * letter, 6, [](int, int row) {
      static const int solid[] = {25, 28, 30, 32, 35};  // A2, C3, D3, E3, G3
      return solid[(5 - row + letter) % 5];
    });
  Save("PLINKA.pic");
}

// Diagonal runs up and down the scale, side by side; one starts on (2, 1).
void Scales() {
  Begin(40, 30);
  for (int start = 2; start <= 38; start += 6)
    for (int i = 0; i < 30; ++i) {
      const int column = start + (i / 10 % 2 == 0 ? i % 10 : 10 - i % 10), row = 1 + i;
      Put(column, row, Pentatonic(kMiddleC - 12, (i % 20 < 10 ? i % 10 : 10 - i % 10) + start / 6 % 3));
    }
  Save("SCALES.pic");
}

// Three waves two dots thick: the melody on top, a step below it underneath.
void Waves() {
  Begin(40, 30, 1.8);
  const int centres[] = {6, 15, 24};
  for (int w = 0; w < 3; ++w)
    for (int column = 1; column <= 40; ++column) {
      const int lift = static_cast<int>(std::lround(3 * std::sin((column + 4 * w) * 0.45)));
      const int degree = 4 + lift + 2 * (2 - w);
      Put(column, centres[w] - lift, Pentatonic(kMiddleC - 12, degree));
      Put(column, centres[w] - lift + 1, Pentatonic(kMiddleC - 12, degree - 2));
    }
  Save("WAVES.pic");
}

// Blocks of three by three, each a chord of C major (C, Am, F, G) over its
// root an octave down in the middle, set as a chessboard: the blocks touch at
// their corners, so that players pass from chord to chord.
void Chords() {
  Begin(36, 27, 1.3, Square);
  const int chords[][3] = {{40, 44, 47}, {37, 40, 44}, {45, 49, 52}, {47, 51, 54}};  // C, Am, F, G
  for (int top = 1; top <= 27; top += 3)
    for (int left = 1; left <= 36; left += 3) {
      if ((left / 3 + top / 3) % 2 != 0) continue;
      const int* chord = chords[(left / 3 + top / 3) / 2 % 4];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) Put(left + c, top + r, chord[(r + c) % 3] - (r == 1 && c == 1 ? 12 : 0));
    }
  Save("CHORDS.pic");
}

// A square spiral climbing the scale of A from its centre, with a
// flash path along it.
void Spiral() {
  Begin(30, 30, 1.5, Square);
  int column = 15, row = 15, length = 1, direction = 0, degree = 0;
  const int moves[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  FlashNodes path;
  while (column >= 2 && column <= 29 && row >= 2 && row <= 29) {
    for (int repeat = 0; repeat < 2; ++repeat) {
      for (int i = 0; i < length; ++i) {
        Put(column, row, Pentatonic(kMiddleC - 3 - 12, degree++ / 3 % 12));
        path.push_back({static_cast<uint8_t>(column), static_cast<uint8_t>(row)});
        column += moves[direction][0];
        row += moves[direction][1];
      }
      direction = (direction + 1) % 4;
    }
    ++length;
  }
  Flash.FlashPath = path;
  Save("SPIRAL.pic");
}

// Flowers: a centre and its ring of petals make one chord of C major (C, G,
// Am, F, Dm); the stems are E.
void Garden() {
  Begin(40, 30, 1.4, Circle);
  const int chords[][3] = {{40, 44, 47}, {47, 51, 54}, {37, 40, 44}, {45, 49, 52}, {42, 45, 49}};
  for (int f = 0; f < 5; ++f) {
    const int cx = 5 + 7 * f + (f % 2), cy = 8 + 6 * (f % 2);
    const int* chord = chords[f];
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc)
        Put(cx + dc, cy + dr, (dr == 0 && dc == 0) ? chord[0] - 12 : chord[(dr + dc) % 2 != 0 ? 1 : 2]);
    for (int row = cy + 2; row <= 27; ++row) Put(cx, row, 32 + 12 * ((row - cy) % 2));
  }
  for (int column = 1; column <= 40; ++column) Put(column, 28, Pentatonic(kMiddleC - 12, column % 7));
  Save("GARDEN.pic");
}

// A river winding down the screen, three dots wide, in D major pentatonic.
void River() {
  Begin(40, 30, 1.6, Circle);
  for (int row = 1; row <= 30; ++row) {
    const int middle = 20 + static_cast<int>(std::lround(10 * std::sin(row * 0.3)));
    for (int d = -1; d <= 1; ++d) Put(middle + d, row, Pentatonic(kMiddleC + 2 - 12, 9 - row / 4 + d + 1));
  }
  Save("RIVER.pic");
}

// Templates: shapes to paint by numbers, each in one scale.
void Heart() {
  Begin(40, 30);
  Stamp({"..###...###..", ".#####.#####.", "#############", "#############", ".###########.", "..#########..",
         "...#######...", "....#####....", ".....###.....", "......#......"},
        14, 9, [](int column, int row) { return Pentatonic(kMiddleC - 12, 9 - row + (column + 1) % 3); });
  Save("HEART.tem");
}

void Star() {
  Begin(40, 30);
  Stamp({"......#......", ".....###.....", "#############", ".###########.", "..#########..", "...#######...",
         "..####.####..", ".###.....###.", "##.........##"},
        14, 10, [](int column, int row) { return Pentatonic(kMiddleC - 8, 8 - row + std::abs(column - 6) / 2); });
  Save("STAR.tem");
}

void Smile() {
  Begin(40, 30);
  Stamp({"...#######...", ".##.......##.", "#...##.##...#", "#...##.##...#", "#...........#", "#..#.....#..#",
         "#...#####...#", ".##.......##.", "...#######..."},
        14, 10, [](int column, int row) { return Pentatonic(kMiddleC - 12, 7 - row / 2 + column % 2); });
  Save("SMILE.tem");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: plinkart_drawinggen OUTPUT_FOLDER\n";
    return 2;
  }
  output_folder = argv[1];
  for (auto* make : {Title, Scales, Waves, Chords, Spiral, Garden, River, Heart, Star, Smile}) make();
  return 0;
}
