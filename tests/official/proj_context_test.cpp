/*
 * Tests that TProjContext opens PROJ's database from the given data folder with network access
 * off, searches the grid folder before the PROJ data folder, and refuses at construction a missing
 * bundled grid or a missing or unreadable proj.db, naming the search path in its message.
 * ContextError turns construction into a message string so each case can compare text, and every
 * case that needs its own files gets a fresh ScratchFolder. The last two tests check that
 * GridDirectoryNextTo finds the grids both for the programs in the build tree and for a tree made
 * by cmake --install.
 */
#include "official/proj_context.h"

#include "official/official_error.h"
#include "official/proj_handles.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace geodatum {
namespace {

using testing::BuildTreePaths;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

// Builds a context and returns the EOfficialError text, or "no error" when construction succeeds;
// any other exception leaves the function and fails the test.
std::string ContextError(const TProjPaths& paths) {
    try {
        TProjContext context(paths);
    } catch (const EOfficialError& error) {
        return error.what();
    }
    return "no error";
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProjContext, OpensTheSystemDatabaseWithTheNetworkOff) {
    // The environment switch of PROJ's network access must not win over the context's setting.
    const ScopedEnvironment network("PROJ_NETWORK", "ON");
    const TProjPaths paths = BuildTreePaths();
    const TProjContext context(paths);
    // The underlying PJ_CONTEXT, so PROJ's own getters can check what the context set.
    PJ_CONTEXT* native = proj::Native(context);
    EXPECT_EQ(proj_context_is_network_enabled(native), 0);
    ASSERT_NE(proj_context_get_database_path(native), nullptr);
    EXPECT_EQ(std::filesystem::path(proj_context_get_database_path(native)),
              paths.ProjDataDirectory / "proj.db");
    // The search path text is the grid folder, a colon, then the PROJ data folder.
    EXPECT_EQ(context.SearchPathText(),
              paths.GridDirectory.string() + ":" + paths.ProjDataDirectory.string());
}

TEST(ProjContext, EachMissingGridIsNamedAtStart) {
    const TProjPaths built = BuildTreePaths();
    for (const std::string_view missing : BundledGrids) {
        // A fresh folder for each missing grid, holding every other bundled grid, so the message
        // must name exactly the one left out.
        const ScratchFolder folder;
        for (const std::string_view grid : BundledGrids) {
            if (grid != missing) {
                std::filesystem::copy_file(built.GridDirectory / grid, folder.Path() / grid);
            }
        }
        const TProjPaths paths{folder.Path(), built.ProjDataDirectory};
        EXPECT_EQ(ContextError(paths), "grid " + std::string(missing) + " not found in " +
                                           folder.Path().string() + ":" +
                                           built.ProjDataDirectory.string());
    }
}

// With no grid at all, only br_ibge_SAD69_003.tif is reported: the check stops at the first grid
// it cannot find.
TEST(ProjContext, EmptyGridFolderIsAnErrorAtStart) {
    const ScratchFolder folder;
    const TProjPaths paths{folder.Path(), BuildTreePaths().ProjDataDirectory};
    EXPECT_EQ(ContextError(paths), "grid br_ibge_SAD69_003.tif not found in " +
                                       folder.Path().string() + ":" +
                                       paths.ProjDataDirectory.string());
}

TEST(ProjContext, MissingDatabaseIsAnErrorEvenWhenTheEnvironmentNamesOne) {
    // PROJ_DATA and PROJ_LIB both name a folder that does hold proj.db; the context must still
    // look only in the folder it was given.
    const ScopedEnvironment data("PROJ_DATA", DefaultProjPaths().ProjDataDirectory.c_str());
    const ScopedEnvironment oldData("PROJ_LIB", DefaultProjPaths().ProjDataDirectory.c_str());
    const ScratchFolder folder;
    const TProjPaths paths{BuildTreePaths().GridDirectory, folder.Path()};
    EXPECT_EQ(ContextError(paths), "PROJ database proj.db not found in " +
                                       paths.GridDirectory.string() + ":" + folder.Path().string());
}

// A database that is there but cannot be opened is not said to be missing.
TEST(ProjContext, DamagedDatabaseIsNotCalledMissing) {
    const ScratchFolder folder;
    // A file named proj.db that holds only a line of text.
    std::ofstream(folder.Path() / "proj.db", std::ios::binary) << "not a database\n";
    const TProjPaths paths{BuildTreePaths().GridDirectory, folder.Path()};
    const std::string message = ContextError(paths);
    // Only the start of the message is checked: the full path of the file, then "could not be
    // opened".
    EXPECT_TRUE(message.starts_with("PROJ database " + (folder.Path() / "proj.db").string() +
                                    " could not be opened"))
        << message;
}

TEST(ProjContext, BuildTreeProgramsFindTheGrids) {
    const std::filesystem::path binary(GEODATUM_BINARY_DIR);
    for (const char* program : {"cli/geodatum-convert", "ui/geodatum"}) {
        const std::filesystem::path grids = GridDirectoryNextTo(binary / program);
        // Both programs map to the same grids folder of the build tree, compared after normalising
        // the path.
        EXPECT_EQ(grids, (binary / "share/geodatum/grids").lexically_normal()) << program;
        EXPECT_NO_THROW(TProjContext({grids, DefaultProjPaths().ProjDataDirectory})) << program;
    }
}

TEST(ProjContext, InstalledProgramsFindTheGrids) {
    const ScratchFolder prefix;
    // Installs only the grids component into the scratch prefix; a nonzero exit status stops the
    // test.
    const std::string command = std::string(GEODATUM_CMAKE_COMMAND) + " --install \"" +
                                GEODATUM_BINARY_DIR + "\" --component grids --prefix \"" +
                                prefix.Path().string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::filesystem::path program =
        prefix.Path() / GEODATUM_INSTALL_BINDIR / "geodatum-convert";
    // The grids folder is derived from the path of the program in the installed tree.
    const std::filesystem::path grids = GridDirectoryNextTo(program);
    EXPECT_EQ(grids, prefix.Path() / "share/geodatum/grids");
    // Each installed grid must be byte for byte the grid in the source tree.
    for (const std::string_view grid : BundledGrids) {
        EXPECT_EQ(ReadAll(grids / grid),
                  ReadAll(std::filesystem::path(GEODATUM_SOURCE_GRID_DIR) / grid))
            << grid;
    }
    // The licence travels with the grids.
    EXPECT_TRUE(std::filesystem::is_regular_file(grids / "README.md"));
    EXPECT_NO_THROW(TProjContext({grids, DefaultProjPaths().ProjDataDirectory}));
}

} // namespace
} // namespace geodatum
