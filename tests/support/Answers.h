#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace mulan::test {

// The server's envelope of a successful answer carrying `data`.
inline nlohmann::json okAnswer(nlohmann::json data = nlohmann::json::object(), const std::string& msg = "成功") {
    return {{"code", "200"}, {"msg", msg}, {"data", std::move(data)}};
}

// The envelope of an answer the server refused: its code and message, no data.
inline nlohmann::json refusedAnswer(const std::string& code, const std::string& msg) {
    return {{"code", code}, {"msg", msg}};
}

}  // namespace mulan::test
