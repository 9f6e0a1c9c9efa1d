// Time from launch to the first non-black pixel on an X screen.
//
//   first_frame [-t SECONDS] COMMAND [ARGUMENT...]
//
// Starts COMMAND, watches the whole root window of $DISPLAY through shared
// memory (one look a millisecond or so), and prints one line when any pixel is
// not black:
//
//   first_frame_ms=123.4 cpu_ms=56.7 windows_created=1 windows_destroyed=0
//
// cpu_ms is the processor time the command had used by then.
// windows_* count the top-level windows made and destroyed before that frame
// (a window made twice shows up here). COMMAND then gets SIGTERM. Exit code 1
// when no frame came within SECONDS (default 10) or the command ended first.
// The command's standard output goes to /dev/null.
// Built by bench/first_frame.sh; plain C and Xlib, so it needs no project code.
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// CPU time the process has used, in milliseconds (all its threads): a figure
// that, unlike the wall time, hardly depends on what else the machine runs.
static double CpuMs(pid_t pid) {
  char path[64];
  double total = 0;
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return -1;
  struct dirent* task;
  while ((task = readdir(tasks)) != NULL) {
    if (task->d_name[0] == '.') continue;
    char stat_path[320];
    snprintf(stat_path, sizeof stat_path, "%s/%s/schedstat", path, task->d_name);
    FILE* file = fopen(stat_path, "r");
    unsigned long long run_ns = 0;
    if (file != NULL && fscanf(file, "%llu", &run_ns) == 1) total += run_ns / 1e6;
    if (file != NULL) fclose(file);
  }
  closedir(tasks);
  return total;
}

static int AnyNonBlack(const XImage* image) {
  for (int y = 0; y < image->height; ++y) {
    const unsigned char* row = (const unsigned char*)image->data + (size_t)y * image->bytes_per_line;
    const size_t bytes = (size_t)image->width * (image->bits_per_pixel / 8);
    for (size_t i = 0; i < bytes; ++i) {
      // Ignore the padding byte of 32-bit pixels.
      if (image->bits_per_pixel == 32 && i % 4 == 3) continue;
      if (row[i] != 0) return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  double timeout_s = 10;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "-t") == 0) {
    timeout_s = atof(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: first_frame [-t SECONDS] COMMAND [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "first_frame: cannot open the display\n");
    return 2;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XShmSegmentInfo shm;
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  NULL, &shm, width, height);
  if (image == NULL) {
    fprintf(stderr, "first_frame: no shared-memory images on this display\n");
    return 2;
  }
  shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
  shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
  shm.readOnly = False;
  XShmAttach(display, &shm);
  shmctl(shm.shmid, IPC_RMID, NULL);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  // The screen must start black, or the measurement means nothing.
  XShmGetImage(display, root, image, 0, 0, AllPlanes);
  if (AnyNonBlack(image)) {
    fprintf(stderr, "first_frame: the screen is not black before the start\n");
    return 2;
  }

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    // What the command prints is not ours to show.
    freopen("/dev/null", "w", stdout);
    execvp(argv[first], argv + first);
    perror("first_frame: exec");
    _exit(127);
  }
  int created = 0, destroyed = 0, found = 0, status = 0, ended = 0;
  double found_ms = 0, cpu_ms = 0;
  while (NowMs() - start < timeout_s * 1000) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify) ++created;
      if (event.type == DestroyNotify) ++destroyed;
    }
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    if (AnyNonBlack(image)) {
      found_ms = NowMs() - start;
      cpu_ms = CpuMs(child);
      found = 1;
      break;
    }
    if (waitpid(child, &status, WNOHANG) == child) {
      ended = 1;
      break;
    }
    nanosleep(&(struct timespec){0, 500000}, NULL);
  }
  if (!ended) {
    kill(child, SIGTERM);
    waitpid(child, &status, 0);
  }
  if (!found) {
    fprintf(stderr, "first_frame: %s\n", ended ? "the command ended before any frame" : "no frame before the time-out");
    return 1;
  }
  printf("first_frame_ms=%.1f cpu_ms=%.1f windows_created=%d windows_destroyed=%d\n", found_ms, cpu_ms, created,
         destroyed);
  return 0;
}
