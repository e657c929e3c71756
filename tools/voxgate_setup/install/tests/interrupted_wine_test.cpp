// install and uninstall on real files (the Windows file operations and the load proof in a
// process of its own) with each change in turn failed, or cut short as by a crash, through a
// wrapper over the file operations: the original engine's bytes stay whole in some file of the
// folder after every change, and the same command run again completes the work.
#include <gtest/gtest.h>
#include <windows.h>

#include "install/install_plan.h"
#include "install/uninstall_plan.h"
#include "install/win32_folder_ops.h"
#include "reader_app.h"
#include "run_check.h"

namespace setup_test {
namespace {

using voxgate_setup::Bytes;
using voxgate_setup::FileError;
using voxgate_setup::FolderOps;
using voxgate_setup::LoadProof;

constexpr FileError kNotReady = 21;  // what a machine that stopped would leave unanswered

Bytes as_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Passes every operation to the real folder, except that one change fails (`crash` false) or the
// work stops at it (`crash` true: that change is cut short and no later change happens).
class FaultyFolder : public FolderOps {
 public:
  FaultyFolder(FolderOps& real, const ReaderAppFolder& app, std::string watched, int change,
               bool crash)
      : real_(real), app_(app), watched_(std::move(watched)), change_(change), crash_(crash) {}

  bool watched_lost = false;

  std::vector<std::wstring> dll_names() override { return real_.dll_names(); }
  FileError read(const std::wstring& name, Bytes* bytes) override {
    return real_.read(name, bytes);
  }
  FileError open_for_change(const std::wstring& name) override {
    return real_.open_for_change(name);
  }
  uint64_t free_bytes() override { return real_.free_bytes(); }
  FileError write_flushed(const std::wstring& name, const Bytes& bytes) override {
    if (!next_happens()) {
      // Cut short: the file holds half of what was to be written.
      real_.write_flushed(name, Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
      check();
      return failure();
    }
    return checked(real_.write_flushed(name, bytes));
  }
  FileError rename(const std::wstring& from, const std::wstring& to) override {
    return next_happens() ? checked(real_.rename(from, to)) : failure();
  }
  FileError replace(const std::wstring& from, const std::wstring& to) override {
    return next_happens() ? checked(real_.replace(from, to)) : failure();
  }
  FileError remove(const std::wstring& name) override {
    return next_happens() ? checked(real_.remove(name)) : failure();
  }
  LoadProof prove_load(const std::wstring& name) override {
    return stopped_ ? LoadProof{false, L"the machine stopped"} : real_.prove_load(name);
  }
  void pause(unsigned milliseconds) override { real_.pause(milliseconds); }

 private:
  bool next_happens() {
    if (stopped_) return false;
    if (changes_++ != change_) return true;
    stopped_ = crash_;
    return false;
  }
  FileError failure() const { return crash_ ? kNotReady : voxgate_setup::kAccessDenied; }
  FileError checked(FileError error) {
    check();
    return error;
  }
  void check() {
    for (const auto& file : app_.snapshot())
      if (file.second == watched_) return;
    watched_lost = true;
  }

  FolderOps& real_;
  const ReaderAppFolder& app_;
  std::string watched_;
  int change_;
  bool crash_;
  int changes_ = 0;
  bool stopped_ = false;
};

std::wstring program() { return check_test::test_folder() + L"voxgate-setup.exe"; }

TEST(SetupInterrupted, InstallFailedOrCutShortAtEachChangeThenRunAgain) {
  const Bytes front = as_bytes(read_bytes(package_front()));
  for (const bool crash : {false, true}) {
    for (int change = 0; change < 6; ++change) {
      SCOPED_TRACE(std::string(crash ? "crash" : "failure") + " at change " +
                   std::to_string(change));
      ReaderAppFolder app(L"interrupted", test_engine());
      const std::string original = read_bytes(app.file(L"speechif.dll"));
      voxgate_setup::Win32FolderOps real(app.path(), program());
      FaultyFolder faulty(real, app, original, change, crash);
      voxgate_setup::install(faulty, app.path(), L"speechif.dll", front);
      EXPECT_FALSE(faulty.watched_lost) << "the original was not whole in the folder at a moment";

      const auto rerun = voxgate_setup::install(real, app.path(), L"speechif.dll", front);
      EXPECT_EQ(rerun.exit_code, 0) << check_test::utf8(rerun.lines.front());
      const Snapshot files = app.snapshot();
      EXPECT_EQ(files.size(), 2u) << describe(files);
      EXPECT_TRUE(files.count(L"voxgate2.dll") && files.at(L"voxgate2.dll") == original)
          << describe(files);
      EXPECT_TRUE(as_bytes(files.at(L"speechif.dll")) == front);
      if (HasFailure()) return;
    }
  }
}

TEST(SetupInterrupted, UninstallFailedOrCutShortThenRunAgain) {
  const Bytes front = as_bytes(read_bytes(package_front()));
  for (const bool crash : {false, true}) {
    SCOPED_TRACE(crash ? "crash" : "failure");
    ReaderAppFolder app(L"interrupted", test_engine());
    const std::string original = read_bytes(app.file(L"speechif.dll"));
    voxgate_setup::Win32FolderOps real(app.path(), program());
    ASSERT_EQ(voxgate_setup::install(real, app.path(), L"speechif.dll", front).exit_code, 0);
    FaultyFolder faulty(real, app, original, 0, crash);
    voxgate_setup::uninstall(faulty, app.path(), L"speechif.dll");
    EXPECT_FALSE(faulty.watched_lost);
    EXPECT_EQ(voxgate_setup::uninstall(real, app.path(), L"speechif.dll").exit_code, 0);
    EXPECT_TRUE(app.snapshot() == Snapshot({{L"speechif.dll", original}}))
        << describe(app.snapshot());
  }
}

}  // namespace
}  // namespace setup_test
