// The progress file as the real game writes it, shared by the runs of the real game that join
// one another through it: each run starts from the file an earlier one leaves behind.
#pragma once

#include <map>
#include <string>

namespace gameprogress {

// The progress file as the whole run leaves it behind the comic of mission 1 (over the progress
// it started from, whose keys keep their places), from which the mission is played on.
inline const std::string kMissionOneProgress =
    "[save]\r\ncredits=\"0.000000\"\r\nbrassknuckles=\"0.000000\"\r\n"
    "fightclubenemy=\"1.000000\"\r\nmaxhealth=\"100.000000\"\r\n"
    "sidemission12=\"0.000000\"\r\nsidemission11=\"0.000000\"\r\n"
    "sidemission10=\"0.000000\"\r\nsidemission9=\"0.000000\"\r\nsidemission8=\"0.000000\"\r\n"
    "sidemission7=\"0.000000\"\r\nsidemission6=\"0.000000\"\r\nsidemission5=\"0.000000\"\r\n"
    "sidemission4=\"0.000000\"\r\nsidemission3=\"0.000000\"\r\nsidemission2=\"0.000000\"\r\n"
    "sidemission1=\"0.000000\"\r\nchallenge11=\"0.000000\"\r\nchallenge10=\"0.000000\"\r\n"
    "challenge9=\"0.000000\"\r\nchallenge8=\"0.000000\"\r\nchallenge7=\"0.000000\"\r\n"
    "challenge6=\"0.000000\"\r\nchallenge5=\"0.000000\"\r\nchallenge4=\"0.000000\"\r\n"
    "challenge3=\"0.000000\"\r\nchallenge2=\"0.000000\"\r\nchallenge1=\"0.000000\"\r\n"
    "poster8=\"0.000000\"\r\nposter7=\"0.000000\"\r\nposter6=\"0.000000\"\r\n"
    "poster5=\"0.000000\"\r\nposter4=\"0.000000\"\r\nposter3=\"0.000000\"\r\n"
    "poster2=\"0.000000\"\r\nposter1=\"0.000000\"\r\nweapon8=\"0.000000\"\r\n"
    "weapon7=\"0.000000\"\r\nweapon6=\"0.000000\"\r\nweapon5=\"0.000000\"\r\n"
    "weapon4=\"0.000000\"\r\nweapon3=\"0.000000\"\r\nweapon2=\"0.000000\"\r\n"
    "weapon1=\"1.000000\"\r\nmission=\"1.000000\"\r\nintro=\"0.000000\"\r\n"
    "save=\"1.000000\"\r\n";
// A progress file's keys and their values: a save rewrites the keys in an order of its own.
inline std::map<std::string, std::string> Values(const std::string& text) {
    std::map<std::string, std::string> values;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + 1;
    }
    return values;
}

}  // namespace gameprogress
