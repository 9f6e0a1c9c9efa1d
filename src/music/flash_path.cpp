#include "music/flash_path.h"

FlashState Flash;

void ClearFlashPath() {}
