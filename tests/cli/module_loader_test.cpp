// The one loader of both modules and the boundary they share: a module of another build refused
// with the same words by each, memory running out said alike, and errors the module returns as
// data thrown again as the types the command and the window catch.
#include "cli/load_official.h"
#include "layers/load_layers.h"
#include "official/official_error.h"

#include "fileconv/test_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

namespace geodatum {
namespace {

// What a call threw: "bad_alloc", "EOfficialError: what()", "ELayerError: what()", or "none".
std::string Thrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    } catch (const EOfficialError& error) {
        return std::string("EOfficialError: ") + error.what();
    } catch (const ELayerError& error) {
        return std::string("ELayerError: ") + error.what();
    }
    return "none";
}

constexpr std::string_view OtherBuild = ": the module belongs to another build of geodatum";

// A stand-in built with another stamp is refused by each loader, in each one's exception, and a
// library that carries no stamp at all (one of an older build) likewise; the real modules are
// refused when the stamp expected is another (the loader's check through its seam), and
// accepted with this build's.
TEST(ModuleLoader, AModuleOfAnotherBuildIsRefusedByEach) {
    const std::string other = GEODATUM_OTHER_BUILD_MODULE_PATH;
    EXPECT_EQ(Thrown([&] { OpenOfficialModule(other); }),
              "EOfficialError: the official transformations cannot be loaded: " + other +
                  std::string(OtherBuild));
    EXPECT_EQ(Thrown([&] { OpenLayersModule(other); }),
              "ELayerError: GIS layers cannot be loaded: " + other + std::string(OtherBuild));
    EXPECT_EQ(Thrown([] { OpenLayersModule("libm.so.6"); }),
              "ELayerError: GIS layers cannot be loaded: libm.so.6" + std::string(OtherBuild));

    const struct {
        const char* File;
        const char* Entry;
        std::string_view What;
    } modules[] = {
        {GEODATUM_OFFICIAL_MODULE_PATH, OfficialModuleEntry, "the official transformations"},
        {GEODATUM_LAYERS_MODULE_PATH, LayersModuleEntry, "GIS layers"},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.File);
        const TModuleFile file{m.File, m.Entry, m.What};
        const TModuleOpening refused = OpenModule(file, "geodatum 1.1.0 of another build");
        EXPECT_EQ(refused.Table, nullptr);
        EXPECT_EQ(refused.Error.Status, TModuleStatus::Failed);
        EXPECT_EQ(refused.Error.Message,
                  std::string(m.What) + " cannot be loaded: " + m.File + std::string(OtherBuild));
        const TModuleOpening opened = OpenModule(file);
        EXPECT_NE(opened.Table, nullptr);
        EXPECT_EQ(opened.Error.Status, TModuleStatus::Ok) << opened.Error.Message;
    }
    // The stamp names the version it was made with, then the headers' SHA-256.
    EXPECT_TRUE(ModuleBuildStamp().starts_with("geodatum " GEODATUM_VERSION " "));
    EXPECT_EQ(ModuleBuildStamp().size(),
              std::string_view("geodatum " GEODATUM_VERSION " ").size() + 64);
}

// Each function of both tables returns its error as data (the stand-in never throws), and the
// caller's side throws it again as the callers catch it: std::bad_alloc for memory, else the
// module's own exception with the module's message.
TEST(ModuleLoader, ErrorsReturnedAsDataAreThrownAgain) {
    const TOfficialModule official = OpenOfficialModule(GEODATUM_STAND_IN_MODULE_PATH);
    const TLayersModule layers = OpenLayersModule(GEODATUM_STAND_IN_MODULE_PATH);
    const TSystemsSettings sad69{"SAD69", "SIRGAS2000"};
    const TSystemsSettings unknown{"SAD96", "SIRGAS2000"};
    const TColumnOptions columns;
    const TColumnLayout layout;
    const TLayerSettings settings;
    const struct {
        const char* Name;
        std::function<void()> Call;
        std::string Thrown;
    } cases[] = {
        {"systems", [&] { official.SystemsText(); }, "bad_alloc"},
        {"operations", [&] { official.OperationsText("FOO", "SIRGAS2000"); },
         "EOfficialError: unknown system 'FOO'"},
        {"operations, no memory", [&] { official.OperationsText("no memory", "SIRGAS2000"); },
         "bad_alloc"},
        {"start", [&] { official.StartConversion(unknown, columns); },
         "EOfficialError: unknown system 'SAD96'"},
        {"chunk",
         [&] {
             std::string out;
             std::vector<TLineError> errors;
             official.StartConversion(sad69, columns)
                 ->ChunkConverter(0, layout)("-23,-46\n", 1, out, errors);
         },
         "EOfficialError: grid br_ibge_SAD69_003.tif could not be read: PROJ cannot open it"},
        {"report", [&] { official.StartConversion(sad69, columns)->Report(); }, "bad_alloc"},
        {"layers",
         [&] { layers.ConvertLayers("/data/roads.gpkg", "/data/out.gpkg", settings, nullptr); },
         "ELayerError: layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) given "
         "with --from"},
        {"layers, no memory",
         [&] { layers.ConvertLayers("/data/no memory.gpkg", "/data/out.gpkg", settings, nullptr); },
         "bad_alloc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Thrown(c.Call), c.Thrown);
    }
}

// The module's side: whatever a step throws comes back as data, nothing escapes.
TEST(ModuleLoader, TheModulesSideCatchesEverything) {
    const struct {
        const char* Name;
        std::function<void()> Step;
        TModuleStatus Status;
        std::string Message;
    } cases[] = {
        {"returns", [] {}, TModuleStatus::Ok, ""},
        {"memory", [] { throw std::bad_alloc(); }, TModuleStatus::OutOfMemory, ""},
        {"layers", [] { throw ELayerError("layer 'roads' has no geometry"); },
         TModuleStatus::Failed, "layer 'roads' has no geometry"},
        {"official", [] { throw EOutsideArea("no operation covers the point"); },
         TModuleStatus::Failed, "no operation covers the point"},
        {"not an exception", [] { throw 7; }, TModuleStatus::Failed,
         "an unknown error in a module of geodatum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TModuleError error = CatchModuleError(c.Step);
        EXPECT_EQ(error.Status, c.Status);
        EXPECT_EQ(error.Message, c.Message);
    }
}

// The dynamic loader's words for memory or address space running out (glibc's dl-load.c and
// dl-map-segments.h) and for a file that is not there.
TEST(ModuleLoader, TheLoadersWordsForMemory) {
    const struct {
        const char* Reason;
        bool Memory;
    } cases[] = {
        {"libproj.so.25: failed to map segment from shared object", true},
        {"/usr/lib/geodatum/geodatum-layers.so: cannot map zero-fill pages", true},
        {"libgdal.so.32: cannot create shared object descriptor: Cannot allocate memory", true},
        {"/usr/lib/geodatum/geodatum-layers.so: cannot open shared object file: No such file or "
         "directory",
         false},
        {"libgdal.so.32: file too short", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOutOfMemoryReason(c.Reason), c.Memory) << c.Reason;
    }
}

// Loading either module under an address-space limit that leaves no room for it throws
// std::bad_alloc, which the command and the window say as "out of memory". Each in a child of
// its own, on a copy under a new name so that the loader maps it afresh even when this process
// loaded the module before.
class ModuleLoaderMemory : public testing::ScratchFolderTest {};

TEST_F(ModuleLoaderMemory, RunningOutIsSaidAlikeForBoth) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    const struct {
        const char* Name;
        const char* Built;
        std::function<void(const std::string&)> Open;
    } modules[] = {
        {"official", GEODATUM_OFFICIAL_MODULE_PATH,
         [](const std::string& file) { OpenOfficialModule(file); }},
        {"layers", GEODATUM_LAYERS_MODULE_PATH,
         [](const std::string& file) { OpenLayersModule(file); }},
    };
    for (const auto& m : modules) {
        SCOPED_TRACE(m.Name);
        const std::string copy = Path(std::string(m.Name) + "-copy.so");
        std::filesystem::copy_file(m.Built, copy);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            // The address space in use now and a little more, for the loader's own small
            // allocations and the message: less than either module's segments (0.4 and 0.7 MB
            // at -O2, more in a debug build), so that the mapping is what fails.
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const auto size =
                static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                (256u << 10);
            const rlimit limit{size, size};
            if (setrlimit(RLIMIT_AS, &limit) != 0) {
                _exit(3);
            }
            const std::string thrown = Thrown([&] { m.Open(copy); });
            _exit(thrown == "bad_alloc" ? 0 : thrown == "none" ? 2 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // 0: std::bad_alloc; 1: another error; 2: loaded; 3: no limit set.
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace
} // namespace geodatum
