#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include "terrain/ground_painter.h"
#include "tests/support/test_runtime.h"

namespace craterwind::terrain {
namespace {

// From here on this process can start no thread, as on a machine whose threads are all taken.
bool RefuseThreads() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
  };
  const sock_fprog program{sizeof filter / sizeof *filter, filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A battle's ground is painted in parts on several threads; with none to spare it must still come
// out whole, since the battle server's colliders are read from it.
TEST(GroundPainterTest, PaintsTheSameGroundWithoutSpareThreads) {
  const Landscape& landscape = Landscape::Named(*test::GameAssets(), "arena_1");
  const Rect box = landscape.Bounds();
  const Canvas canvas{box.min, RoundToInt(box.size.x * 32), RoundToInt(box.size.y * 32), 32};
  const PixelBuffer together = PaintSilhouette(landscape, canvas);
  EXPECT_EXIT(
      {
        if (!RefuseThreads()) std::_Exit(2);
        const PixelBuffer alone = PaintSilhouette(landscape, canvas);
        std::_Exit(alone.pixels == together.pixels ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace craterwind::terrain
