// The simulation lives in longshot-bullet.so beside the program and loads when the first body
// goes live: ray casts need none of it. Without the module bodies stay put, ray casts still work,
// and the reason is said once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

bool Mapped(const std::string& prefix) {
  for (const std::string& path : Application::sharedLibraries())
    if (path.compare(path.rfind('/') + 1, prefix.size(), prefix) == 0) return true;
  return false;
}

// A floor, a ray cast onto it, then a ball with a body dropped on it for a second; the ball's
// height at the end.
float DropABall() {
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -1, 0});
  floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, -0.5f, 1e-4f);
  EXPECT_FALSE(Mapped("longshot-bullet.so")) << "colliders and ray casts alone load no simulation";
  EXPECT_FALSE(Mapped("libBulletDynamics"));

  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->SetPosition({0, 3, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  return ball->transform()->position().y;
}

TEST(PhysicsModule, LoadsWhenTheFirstBodyGoesLive) {
  engine::testing::Harness h;
  DropABall();
  EXPECT_TRUE(Mapped("longshot-bullet.so"));
  EXPECT_TRUE(Mapped("libBulletDynamics"));
  h.Advance(1.5);
  GameObject* ball = GameObject::Find("Ball");
  ASSERT_TRUE(ball);
  EXPECT_NEAR(ball->transform()->position().y, 0.f, 0.05f) << "the ball rests on the floor";
}

// Run by the test below in a copy of this program that has no module beside it.
TEST(PhysicsModule, ChildWithoutTheModule) {
  if (!std::getenv("LONGSHOT_PHYSICS_CHILD")) GTEST_SKIP() << "run by WithoutTheModuleBodiesStayPut";
  engine::testing::Harness h;
  DropABall();
  h.Advance(1.5);
  GameObject* ball = GameObject::Find("Ball");
  ASSERT_TRUE(ball);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, 3.f);
  EXPECT_FALSE(Mapped("longshot-bullet.so"));
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.f)) << "ray casts work without the simulation";
}

TEST(PhysicsModule, WithoutTheModuleBodiesStayPut) {
  // This program alone in a folder of its own (a hard link), with no module or one that is not a
  // library; a module in the current folder is never taken.
  const fs::path folder = fs::path(::testing::TempDir()) / ("physics-module-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "cwd");
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::error_code ec;
  fs::create_hard_link(self, folder / "tests", ec);
  if (ec) fs::copy_file(self, folder / "tests");
  fs::copy_file(self.parent_path() / "longshot-bullet.so", folder / "cwd" / "longshot-bullet.so");

  struct Case {
    const char* what;
    const char* moduleText;  // nullptr: no module
  };
  const Case cases[] = {{"missing", nullptr}, {"not a library", "not an ELF file\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(folder / "longshot-bullet.so");
    if (c.moduleText) std::ofstream(folder / "longshot-bullet.so") << c.moduleText;
    const fs::path err = folder / "err.txt";
    pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen(err.c_str(), "w", stderr) || dup2(2, 1) < 0 || chdir((folder / "cwd").c_str()) != 0)
        _exit(126);
      setenv("LONGSHOT_PHYSICS_CHILD", "1", 1);
      const std::string program = (folder / "tests").string();
      execl(program.c_str(), program.c_str(), "--gtest_filter=PhysicsModule.ChildWithoutTheModule", nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed:\n" << text.str();
    EXPECT_NE(text.str().find("the physics module cannot be loaded"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("bodies will not move"), std::string::npos) << text.str();
  }
  fs::remove_all(folder);
}

}  // namespace
