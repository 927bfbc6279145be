// WebForm: the fields of a form that a POST request sends, in the order they were added, as
// application/x-www-form-urlencoded text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
public:
    // A field may be added twice; both are sent.
    void AddField(std::string name, std::string value);

    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
    // "name=value&..." with every byte other than letters, digits and -._~ percent-encoded
    // (and a blank as "+"), as browsers send forms.
    std::string Encoded() const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
