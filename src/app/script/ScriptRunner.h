// ScriptRunner: drives a headless run from a script, as a person at the screen would.
//
//     # comments and blank lines are skipped
//     wait 2.5                          run frames for 2.5 s of virtual time
//     settle                            run frames until the downloads are through; while
//                                       a reply or a table being read is awaited it waits
//                                       in real time and runs no frame, so the virtual time
//                                       it takes does not depend on the server's speed;
//                                       fails when they are not through 10 s of real time
//                                       past the request time limit, or after "settle
//                                       SECONDS"
//     tap Main/Menu/ButtonImagination   press and release on that object's widget; an entry
//                                       of a list that is out of sight is first dragged into
//                                       view, and a tap that something else on top would
//                                       take fails, naming what covers it
//     drag Play/Slider 0.5              drag the slider on that object to a value (fails,
//                                       as a tap does, when something covers its start)
//     scroll UI/Selection/List/View 300 drag a finger up by 300 of the interface's virtual
//                                       units (a list row is about 118) over that object's
//                                       scroll view, so that it shows what is further down;
//                                       a negative distance drags down, back to the start.
//                                       The finger stops before it lets go, so the content
//                                       does not fly on; the run goes on once it rests
//     key space                         press and release a key (see KeyCodeFromName)
//     shot main-menu.png                save the screen as a PNG picture (.png names only)
//     report state.json                 write what a person would see (see ScreenReport)
//
// Object paths start at a root object's name; "Grid/Entry#2" is the third child named Entry.
// File names are relative to the output folder.
// A line that cannot be carried out is an error naming its line number; the run stops there.
// When the app is asked to quit (a signal), the script ends after the line that runs.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FrameDriver;
}
namespace toolkit {
class ScrollView;
class Widget;
}  // namespace toolkit

class ScriptRunner {
public:
    ScriptRunner(engine::FrameDriver& backend, std::filesystem::path outputFolder);

    // Runs every line; false with Error() set at the first line that fails.
    bool Run(const std::string& script);
    // Runs the script in `file`; false, saying why, when it is not a readable file.
    bool RunFile(const std::filesystem::path& file);
    const std::string& Error() const { return error_; }
    // What "settle" waits for; by default, web requests in flight.
    void SetBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

    // Whether `name` is a PNG file's name (shots are PNG pictures, whatever the name says).
    static bool IsPngName(const std::string& name);

private:
    bool RunLine(const std::string& line, int number);
    bool Fail(int number, const std::string& why);
    // One frame, then more while busy_ says so, each only once something came to an end or
    // work waits on the main thread; false when still busy after `realSeconds`.
    bool Settle(std::optional<double> realSeconds);
    // Drags a finger `pixels` up (negative: down) over `view`; false when the finger lands on
    // nothing that drags this view.
    bool DragView(toolkit::ScrollView& view, float pixels);
    // Drags the list that holds `widget` until the widget is whole in its window (or as near
    // as the list goes); false when its middle stays out of sight.
    bool BringIntoView(const toolkit::Widget& widget);

    engine::FrameDriver& backend_;
    std::filesystem::path output_;
    std::string error_;
    std::function<bool()> busy_;
};
