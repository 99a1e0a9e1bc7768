// One measured start of a windowed program under an X server, the same for the game and the
// floor: starts the command, takes the instant its window is mapped (the server's MapNotify,
// looked for every millisecond), its memory a second later, its CPU time and wake-ups while it
// stands still (from SETTLE_SECONDS after the window on), and the time from a key press sent
// through XTest to the first changed pixel of its window (grabbed through shared memory every
// millisecond). Ends it with SIGTERM.
// Usage: probe [--key KEYSYM] SETTLE_SECONDS IDLE_SECONDS COMMAND [ARGUMENT...]
// (the key sent: an X keysym name, Return unless told)
// Prints one line: map_ms rss_kib pss_kib cpu_percent wakeups_per_second key_ms width height
// and the minor page faults of the program when its window was mapped.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void fail(const std::string& why, pid_t child) {
  std::fprintf(stderr, "probe: %s\n", why.c_str());
  if (child > 0) kill(child, SIGKILL);
  std::exit(1);
}

long window_pid(Display* display, Window window, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) == Success &&
      data) {
    if (type == XA_CARDINAL && format == 32 && items == 1) {
      pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
  }
  return pid;
}

// Rss and Pss of the whole process, in KiB.
std::pair<long, long> memory_of(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  long rss = -1;
  long pss = -1;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    fields >> key >> value;
    if (key == "Rss:") rss = value;
    if (key == "Pss:") pss = value;
  }
  return {rss, pss};
}

// Minor page faults so far: each costs a few microseconds on the way to the window.
long faults_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i < 10 && fields >> field; ++i) {
  }
  long faults = -1;
  fields >> faults;
  return faults;
}

// CPU nanoseconds and context switches (voluntary and not) of each thread alive now.
std::map<std::string, std::pair<long long, long long>> activity_of(pid_t pid) {
  std::map<std::string, std::pair<long long, long long>> threads;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    long long cpu = 0;
    long long switches = 0;
    std::ifstream schedstat(task.path() / "schedstat");
    schedstat >> cpu;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      std::istringstream fields(line);
      std::string key;
      long long count = 0;
      fields >> key >> count;
      if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
        switches += count;
      }
    }
    threads[task.path().filename().string()] = {cpu, switches};
  }
  return threads;
}

// What the threads alive at `after` did since `before` (a thread born in between counts whole;
// one that ended in between is not seen, so the program should stand still before this is read).
std::pair<long long, long long> activity_between(
    const std::map<std::string, std::pair<long long, long long>>& before,
    const std::map<std::string, std::pair<long long, long long>>& after) {
  long long cpu = 0;
  long long switches = 0;
  for (const auto& [thread, counts] : after) {
    const auto earlier = before.find(thread);
    const std::pair<long long, long long> start =
        earlier == before.end() ? std::pair<long long, long long>{0, 0} : earlier->second;
    cpu += counts.first - start.first;
    switches += counts.second - start.second;
  }
  return {cpu, switches};
}

}  // namespace

int main(int argc, char** argv) {
  const char* key_name = "Return";
  if (argc > 2 && std::strcmp(argv[1], "--key") == 0) {
    key_name = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: probe [--key KEYSYM] SETTLE_SECONDS IDLE_SECONDS COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const double settle_seconds = std::atof(argv[1]);
  const double idle_seconds = std::atof(argv[2]);
  const KeySym key_symbol = XStringToKeysym(key_name);
  if (key_symbol == NoSymbol) fail(std::string("no key named ") + key_name, 0);
  Display* display = XOpenDisplay(nullptr);
  if (!display) fail("cannot open the display", 0);
  int shm_major = 0;
  int shm_minor = 0;
  Bool shm_pixmaps = False;
  int xtest_event = 0;
  int xtest_error = 0;
  if (!XShmQueryVersion(display, &shm_major, &shm_minor, &shm_pixmaps)) {
    fail("the X server has no MIT-SHM", 0);
  }
  if (!XTestQueryExtension(display, &xtest_event, &xtest_error, &shm_major, &shm_minor)) {
    fail("the X server has no XTEST", 0);
  }
  const Window root = DefaultRootWindow(display);
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  const int connection = ConnectionNumber(display);
  fcntl(connection, F_SETFD, FD_CLOEXEC);

  const Clock::time_point started = Clock::now();
  const pid_t child = fork();
  if (child < 0) fail("cannot fork", 0);
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror("probe: exec");
    _exit(127);
  }

  // The window: the first one mapped that carries the child's pid.
  Window window = 0;
  Clock::time_point mapped;
  long faults = -1;
  while (window == 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && window == 0 &&
          window_pid(display, event.xmap.window, pid_atom) == child) {
        mapped = Clock::now();
        window = event.xmap.window;
        faults = faults_of(child);
      }
    }
    if (window != 0) break;
    pollfd wait{connection, POLLIN, 0};
    poll(&wait, 1, 1);
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) fail("the program ended before its window", 0);
    if (milliseconds_between(started, Clock::now()) > 10000) fail("no window in 10 s", child);
  }
  XSelectInput(display, root, NoEventMask);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const int width = attributes.width;
  const int height = attributes.height;
  // The pointer into the window, where the keys go with no window manager to give the focus.
  XTestFakeMotionEvent(display, DefaultScreen(display), attributes.x + width / 2,
                       attributes.y + height / 2, 0);
  XSync(display, False);

  std::this_thread::sleep_until(mapped + std::chrono::seconds(1));
  const auto [rss, pss] = memory_of(child);

  // Standing still: from `settle_seconds` after the window, once what the start set going (a
  // word, and the speaker closing in the silence after it) is over.
  std::this_thread::sleep_until(mapped + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(settle_seconds)));
  const auto before_idle = activity_of(child);
  const Clock::time_point idle_start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(idle_seconds));
  const auto [cpu, switches] = activity_between(before_idle, activity_of(child));
  const double idle_ms = milliseconds_between(idle_start, Clock::now());
  const double cpu_percent = 100.0 * static_cast<double>(cpu) / (idle_ms * 1e6);
  const double wakeups = static_cast<double>(switches) * 1000.0 / idle_ms;

  // Key to pixel: the window as it is, a key press, then a grab every millisecond.
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr,
                                  &segment, width, height);
  if (!image) fail("cannot make a shared image", child);
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) fail("cannot make shared memory", child);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  XShmGetImage(display, window, image, 0, 0, AllPlanes);
  const std::vector<char> before(image->data, image->data + bytes);

  const KeyCode key = XKeysymToKeycode(display, key_symbol);
  // The clock is read before the key leaves: read after, a descheduled probe could find the
  // program already done.
  const Clock::time_point pressed = Clock::now();
  XTestFakeKeyEvent(display, key, True, 0);
  XFlush(display);
  // The grabs are a millisecond apart, starting at a phase that differs from run to run, so that
  // the medians of several runs do not all land on whole milliseconds.
  const auto phase = std::chrono::microseconds(
      std::chrono::duration_cast<std::chrono::microseconds>(started.time_since_epoch()).count() %
      1000);
  double key_ms = -1;
  std::this_thread::sleep_until(pressed + phase);
  for (int tick = 1; tick <= 3000; ++tick) {
    XShmGetImage(display, window, image, 0, 0, AllPlanes);
    const Clock::time_point grabbed = Clock::now();
    if (std::memcmp(image->data, before.data(), bytes) != 0) {
      key_ms = milliseconds_between(pressed, grabbed);
      break;
    }
    std::this_thread::sleep_until(pressed + phase + std::chrono::milliseconds(tick));
  }
  XTestFakeKeyEvent(display, key, False, 0);
  XSync(display, False);
  XShmDetach(display, &segment);
  shmdt(segment.shmaddr);

  kill(child, SIGTERM);
  int status = 0;
  for (int i = 0; i < 300 && waitpid(child, &status, WNOHANG) != child; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (i == 299) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
  }
  XCloseDisplay(display);
  if (key_ms < 0) fail("no pixel changed within 3 s of the key", 0);
  std::printf("%.2f %ld %ld %.4f %.2f %.2f %d %d %ld\n", milliseconds_between(started, mapped), rss,
              pss, cpu_percent, wakeups, key_ms, width, height, faults);
  return 0;
}
