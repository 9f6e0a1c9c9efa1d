/*
 * Recognizes compressed sound names, picks the clip's size for a picture and maps clip pixels back
 * to picture pixels.
 */
#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/media/clip_writer.h"
#include "platform/pc/picture_layout.h"

bool HasEnding(const std::string& path, const std::string& ending) {
  // Only the path is lowered, so the ending must be given in lower case: SONG.M4A matches ".m4a".
  return path.size() >= ending.size() &&
         std::equal(ending.rbegin(), ending.rend(), path.rbegin(),
                    [](char wanted, char had) { return std::tolower(static_cast<unsigned char>(had)) == wanted; });
}

bool IsCompressedSoundName(const std::string& path) { return HasEnding(path, ".m4a") || HasEnding(path, ".opus"); }

ClipSize ClipSizeFor(int picture_width, int picture_height) {
  // With no picture yet the clip is sized as for 640 x 480.
  if (picture_width <= 0 || picture_height <= 0) return ClipSizeFor(640, 480);
  // The least whole scale reaching kClipLeastWidth: 640 wide gives (1280 + 639) / 640 = 2.
  const int scale = (kClipLeastWidth + picture_width - 1) / picture_width;
  const WindowSize window = StartWindowSize(scale, picture_width, picture_height, INT_MAX);
  // Each side is rounded up to even: 1281 becomes 1282.
  return ClipSize{(window.width + 1) / 2 * 2, (window.height + 1) / 2 * 2};
}

ClipPixelMap MapClipPixels(ClipSize clip, int picture_width, int picture_height) {
  const PictureArea area = FitPicture(clip.width, clip.height, picture_width, picture_height);
  ClipPixelMap map{std::vector<int>(clip.width, -1), std::vector<int>(clip.height, -1)};
  // Columns are taken along the area's top row and rows along its left column; outside the area
  // they stay -1.
  for (int x = area.x; x < area.x + area.width; ++x)
    map.column[x] = PicturePixelAt(area, picture_width, picture_height, Point{x, area.y}).x;
  for (int y = area.y; y < area.y + area.height; ++y)
    map.row[y] = PicturePixelAt(area, picture_width, picture_height, Point{area.x, y}).y;
  return map;
}
