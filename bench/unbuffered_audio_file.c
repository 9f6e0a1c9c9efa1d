// Preloaded into the program by bench/key_to_sound.sh: the file that SDL's disk
// audio driver writes ($SDL_DISKAUDIOFILE) is opened unbuffered, so each
// buffer the device plays reaches the file the moment the device takes it,
// not four at a time when the C library's own buffer fills.
//   cc -shared -fPIC -o unbuffered_audio_file.so unbuffered_audio_file.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE* Unbuffered(FILE* file, const char* path) {
  const char* audio = getenv("SDL_DISKAUDIOFILE");
  if (file != NULL && audio != NULL && strcmp(path, audio) == 0) setvbuf(file, NULL, _IONBF, 0);
  return file;
}

FILE* fopen(const char* path, const char* mode) {
  FILE* (*real)(const char*, const char*) = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
  return Unbuffered(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  FILE* (*real)(const char*, const char*) = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
  return Unbuffered(real(path, mode), path);
}
