// ScriptRunner: drives a headless run from a script, as a person at the screen would.
//
//     # comments and blank lines are skipped
//     wait 2.5                          run frames for 2.5 s of virtual time
//     settle                            run frames until the downloads are through (virtual
//                                       time goes on a frame at a time meanwhile); fails
//                                       when they are not through 10 s of real time past
//                                       the request time limit, or after "settle SECONDS"
//     tap Main/Menu/ButtonImagination   press and release on that object's widget
//     drag Play/Slider 0.5              drag the slider on that object to a value
//     key space                         press and release a key (see KeyCodeFromName)
//     shot main-menu.png                save the screen
//     report state.json                 write what a person would see (see ScreenReport)
//
// Object paths start at a root object's name; "Grid/Entry#2" is the third child named Entry.
// File names are relative to the output folder.
// A line that cannot be carried out is an error naming its line number; the run stops there.
// When the app is asked to quit (a signal), the script ends after the line that runs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class FrameDriver;
}

class ScriptRunner {
public:
    ScriptRunner(engine::FrameDriver& backend, std::filesystem::path outputFolder);

    // Runs every line; false with Error() set at the first line that fails.
    bool Run(const std::string& script);
    bool RunFile(const std::filesystem::path& file);
    const std::string& Error() const { return error_; }
    // What "settle" waits for; by default, web requests in flight.
    void SetBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

private:
    bool RunLine(const std::string& line, int number);
    bool Fail(int number, const std::string& why);

    engine::FrameDriver& backend_;
    std::filesystem::path output_;
    std::string error_;
    std::function<bool()> busy_;
};
