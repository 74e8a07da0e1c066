// The canvas the console shows beyond the grid: grids placed on it in Unicode, cells put on
// top, nothing written outside it; and the folder of sessions the class view reads.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Canvas.h"
#include "platform/Glyphs.h"
#include "platform/SocketFolder.h"
#include "support/ScratchDirectory.h"
#include "support/StaleSocket.h"

namespace {

TEST(Canvas, PlacesGridsInUnicodeAndKeepsEverythingInside) {
    platform::Canvas canvas;
    canvas.Resize(50, 160);
    ASSERT_EQ(canvas.cells.size(), 50u * 160u);
    platform::TextScreen grid;
    grid.Put(1, 1, static_cast<uint8_t>(platform::glyph::kDoubleTopLeft), 0x1E);
    grid.Put(25, 80, 'Z', 0x4F);
    grid.Locate(3, 4);
    grid.cursorVisible = true;
    canvas.Place(grid, 26, 81, true);
    EXPECT_EQ(canvas.At(26, 81), (platform::WideCell{U'\u2554', 0x1E}));
    EXPECT_EQ(canvas.At(50, 160), (platform::WideCell{U'Z', 0x4F}));
    EXPECT_EQ(canvas.At(25, 80), platform::WideCell{});  // the rest untouched
    EXPECT_EQ(canvas.row, 28);
    EXPECT_EQ(canvas.column, 84);
    EXPECT_TRUE(canvas.cursorVisible);

    // A grid placed half outside, and cells put outside: only what is inside is written.
    canvas.Resize(25, 80);
    canvas.Place(grid, 1, 41, false);
    EXPECT_EQ(canvas.cells.size(), 25u * 80u);
    EXPECT_EQ(canvas.At(1, 41).ch, U'\u2554');
    canvas.Put(0, 1, U'x', 7);
    canvas.Put(26, 1, U'x', 7);
    canvas.Put(1, 81, U'x', 7);
    canvas.Put(25, 80, U'\u28FF', 0x0C);
    EXPECT_EQ(canvas.Text(25, 79, 2), " \u28FF");
    // Sizes beyond the largest are clamped.
    canvas.Resize(500, 1000);
    EXPECT_EQ(canvas.height, platform::kMostCanvasRows);
    EXPECT_EQ(canvas.width, platform::kMostCanvasColumns);
}

TEST(SocketFolder, ListsOnlyTheSocketsInNameOrderUpToTheBound) {
    testing_files::ScratchDirectory dir;
    namespace fs = std::filesystem;
    const std::string here = dir.Path().string();
    testing_sockets::LeaveStaleSocket(here + "/b.sock");
    testing_sockets::LeaveStaleSocket(here + "/a.sock");
    testing_sockets::LeaveStaleSocket(here + "/c.sock");
    std::ofstream(here + "/file.sock") << "not a socket";
    fs::create_directory(here + "/folder.sock");
    fs::create_symlink(here + "/a.sock", here + "/link.sock");
    std::vector<std::string> paths;
    std::string why;
    ASSERT_TRUE(platform::SocketsInFolder(here, 10, paths, why)) << why;
    EXPECT_EQ(paths, (std::vector<std::string>{here + "/a.sock", here + "/b.sock", here + "/c.sock"}));
    ASSERT_TRUE(platform::SocketsInFolder(here + "/", 2, paths, why));
    EXPECT_EQ(paths, (std::vector<std::string>{here + "/a.sock", here + "/b.sock"}));
    // Not a folder, a link to one, nothing there: refused with the reason.
    fs::create_directory_symlink(here + "/folder.sock", here + "/folder-link");
    for (const std::string& bad : {here + "/file.sock", here + "/folder-link", here + "/none"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(platform::SocketsInFolder(bad, 10, paths, why));
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(paths.empty());
    }
}

}  // namespace
