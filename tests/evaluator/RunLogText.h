#pragma once
// Small run logs written by hand for the report's tests: the simulator's header and one
// line per hour, each hour starting from a cold, idle plant and changed where a test needs.

#include <string>
#include <vector>

namespace report_testing {

inline const std::string kHeader =
    "day,hour,demand_pct,rods_pct,pcp_pct,scp_pct,acp_pct,core_temp,exchanger_temp,condenser_temp,tower_temp,"
    "output_mw,output_pct,fuel_pct,total_damage,radiation_mrad_per_hour,exposure_rad,net_profit,score,message";

struct Hour {
    int day = 1, hour = 0;
    double demand = 100, rods = 0, pcp = 0, scp = 0, acp = 0;
    double core = 65, exchanger = 62, condenser = 62, tower = 62;
    double outputMw = 0, outputPct = 0, fuel = 100, damage = 0, radiation = 0.011, exposure = 0;
    double profit = 0, score = 0;
    std::string message = ">>> Reactor Off-Line <<<";
};

inline std::string Num(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

inline std::string Line(const Hour& h) {
    std::string line;
    for (double v :
         {double(h.day), double(h.hour), h.demand, h.rods, h.pcp, h.scp, h.acp, h.core, h.exchanger, h.condenser,
          h.tower, h.outputMw, h.outputPct, h.fuel, h.damage, h.radiation, h.exposure, h.profit, h.score}) {
        line += Num(v) + ",";
    }
    // Quoted as the simulator quotes it, where CSV needs it.
    const bool plain = h.message.find_first_of(",\"") == std::string::npos &&
                       (h.message.empty() || (h.message.front() != ' ' && h.message.back() != ' '));
    if (plain) return line + h.message;
    std::string quoted = "\"";
    for (char c : h.message) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return line + quoted + "\"";
}

inline std::string LogText(const std::vector<Hour>& hours) {
    std::string text = kHeader + "\n";
    for (const Hour& h : hours) text += Line(h) + "\n";
    return text;
}

// `count` hours one after the other from day 1 hour 0, all alike.
inline std::vector<Hour> Hours(int count, Hour like = {}) {
    std::vector<Hour> hours;
    for (int i = 0; i < count; ++i) {
        like.day = 1 + i / 24;
        like.hour = i % 24;
        hours.push_back(like);
    }
    return hours;
}

}  // namespace report_testing
