/* Watches the X screen for measure.sh.
 *   screenprobe capture FILE            a sample of the screen (every 32nd row) into FILE
 *   screenprobe wait REF1 REF2 TIMEOUT  waits until the screen shows REF1 again, on the pixels
 *                                       where REF1 and REF2 agree, after it first did not;
 *                                       prints the wall-clock time of that poll in ms
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kRowStep = 32 }; /* 33 rows of a 1080-row screen: a poll takes about 2 ms */

static Display *dpy;
static int width, height, rows;

static long long now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

/* Rows kRowStep/2, kRowStep/2 + kRowStep, ... of the root window. */
static void grab(uint32_t *out)
{
    Window root = DefaultRootWindow(dpy);
    for (int r = 0; r < rows; ++r) {
        XImage *img = XGetImage(dpy, root, 0, kRowStep / 2 + r * kRowStep, (unsigned)width, 1, AllPlanes, ZPixmap);
        if (!img) {
            fprintf(stderr, "screenprobe: XGetImage failed\n");
            exit(2);
        }
        for (int x = 0; x < width; ++x)
            out[(size_t)r * width + x] = (uint32_t)XGetPixel(img, x, 0) & 0xffffffu;
        XDestroyImage(img);
    }
}

static uint32_t *load(const char *path, size_t n)
{
    uint32_t *p = malloc(n * sizeof *p);
    FILE *f = fopen(path, "rb");
    if (!p || !f || fread(p, sizeof *p, n, f) != n) {
        fprintf(stderr, "screenprobe: cannot read %s\n", path);
        exit(2);
    }
    fclose(f);
    return p;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: screenprobe capture FILE | wait REF1 REF2 TIMEOUT_MS\n");
        return 2;
    }
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "screenprobe: no X display\n");
        return 2;
    }
    width = DisplayWidth(dpy, DefaultScreen(dpy));
    height = DisplayHeight(dpy, DefaultScreen(dpy));
    rows = height / kRowStep;
    const size_t n = (size_t)rows * width;
    uint32_t *cur = malloc(n * sizeof *cur);

    if (strcmp(argv[1], "capture") == 0) {
        grab(cur);
        FILE *f = fopen(argv[2], "wb");
        if (!f || fwrite(cur, sizeof *cur, n, f) != n || fclose(f) != 0) {
            fprintf(stderr, "screenprobe: cannot write %s\n", argv[2]);
            return 2;
        }
        return 0;
    }
    if (strcmp(argv[1], "wait") != 0 || argc != 5)
        return 2;

    uint32_t *ref = load(argv[2], n);
    uint32_t *other = load(argv[3], n);
    size_t stable = 0;
    for (size_t i = 0; i < n; ++i)
        stable += ref[i] == other[i];
    const long long deadline = now_ms() + atoll(argv[4]);
    int differed = 0;
    size_t matched = 0;
    while (now_ms() < deadline) {
        const long long t = now_ms();
        grab(cur);
        matched = 0;
        for (size_t i = 0; i < n; ++i)
            matched += ref[i] == other[i] && cur[i] == ref[i];
        /* A few pixels may still be settling (a text caret, a late binding). */
        if (matched * 1000 >= stable * 999) {
            if (differed) {
                printf("%lld\n", t);
                return 0;
            }
        } else {
            differed = 1;
        }
    }
    fprintf(stderr, "screenprobe: no match within %s ms (%zu of %zu stable pixels)\n", argv[4], matched, stable);
    return 1;
}
