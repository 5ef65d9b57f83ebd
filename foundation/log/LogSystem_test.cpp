// The log file: device block, one entry per message, appending across runs.
#include "foundation/log/LogSystem.h"

#include "engine/platform/Paths.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/GuiRecorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Halvorn::Core;

namespace {
struct LogSystemTest : ::testing::Test {
    TestSupport::TempDir dir;
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Paths::SetPersistentDataPath(dir.str());
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Paths::Reset();
    }
    std::string RunOnce(const std::vector<std::string>& messages) {
        auto* log = Engine::Entity::Create("Log")->AddComponent<LogSystem>();
        Engine::Runtime::Frame(0.01f);
        for (const auto& m : messages) Engine::Debug::LogWarning(m);
        std::string last = log->logToDisplay;
        Engine::Runtime::Reset();
        return last;
    }
    int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }
};
}  // namespace

TEST_F(LogSystemTest, WritesTheDeviceBlockThenOneEntryPerMessage) {
    std::string last = RunOnce({"first", "second"});
    std::string text = TestSupport::ReadFile(dir / "log.txt");
    ASSERT_EQ(text.rfind("----\tTitle:当前系统基础信息：\n设备模型：", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\n内存大小："), std::string::npos);
    EXPECT_NE(text.find("Type:Warning Msg:first TraceBack:\n"), std::string::npos);
    EXPECT_NE(text.find("Type:Warning Msg:second TraceBack:\n"), std::string::npos);
    EXPECT_EQ(text.find(dir.str() + "/log.txt\n"), std::string::npos) << "the path is logged before subscribing";
    EXPECT_EQ(last.rfind("Time:", 0), 0u);
    EXPECT_NE(last.find("Msg:second"), std::string::npos);
}

TEST_F(LogSystemTest, SecondRunAppendsAfterTheFirstRunsEntries) {
    RunOnce({"run one"});
    RunOnce({"run two"});
    std::string text = TestSupport::ReadFile(dir / "log.txt");
    EXPECT_EQ(Count(text, "Title:当前系统基础信息："), 2);
    std::size_t one = text.find("Msg:run one");
    std::size_t secondBlock = text.find("----\tTitle", 1);
    std::size_t two = text.find("Msg:run two");
    EXPECT_LT(one, secondBlock);
    EXPECT_LT(secondBlock, two);
}

TEST_F(LogSystemTest, EntryKeepsAMultiLineTraceOnOneEntry) {
    EXPECT_EQ(LogSystem::FormatEntry("T", Engine::LogType::Exception, "boom", "at a\nat b"),
              "Time:TType:Exception Msg:boom TraceBack:at a\nat b");
}

TEST_F(LogSystemTest, UnwritableFolderLogsAnErrorAndDoesNotSubscribe) {
    TestSupport::WriteFile(dir / "blocker", "a file where the folder should be");
    Engine::Paths::SetPersistentDataPath((dir / "blocker/sub").string());
    TestSupport::LogCapture capture;
    auto* log = Engine::Entity::Create("Log")->AddComponent<LogSystem>();
    Engine::Runtime::Frame(0.01f);
    Engine::Debug::Log("after");
    EXPECT_TRUE(capture.Contains("Cannot write the log file"));
    EXPECT_TRUE(log->logToDisplay.empty());
}

TEST_F(LogSystemTest, TheLatestEntryIsDrawnAtTheTopLeftEveryFrame) {
    Engine::Entity::Create("Log")->AddComponent<LogSystem>();
    Engine::Runtime::Frame(0.01f);
    Engine::Debug::Log("shown on screen");
    Engine::Runtime::Frame(0.01f);
    int labels = 0;
    for (const auto& call : Engine::GuiRecorder::LastFrame()) {
        if (call.text.find("Msg:shown on screen") == std::string::npos) continue;
        ++labels;
        EXPECT_FLOAT_EQ(call.rect.x, 0.0f);
        EXPECT_FLOAT_EQ(call.rect.y, 0.0f);
    }
    EXPECT_EQ(labels, 1);
}
