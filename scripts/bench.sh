#!/bin/sh
# Builds the benchmarks and prints each figure beside its goal, as the median of several
# repetitions (the machine may be shared). BUILD names the build folder (default build-bench).
# The simulator's CPU beside two consoles comes from benchmarks/console_cpu.sh, which runs the
# built programs in tmux for CONSOLE_CPU_SECONDS (20) a figure.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
REPS=${REPS:-5}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=OFF -DTALVERN_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD" -j8 --target plant_bench headless_bench replay_bench grade_bench console_bench \
    simulator_program console_program >/dev/null

median() {  # the median real time, in the benchmark's unit, of BENCH's runs matching FILTER
    "$BUILD/$1" --benchmark_filter="$2" --benchmark_repetitions="$REPS" --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /_median"?$/ { print $3 }'
}

hour=$(median plant_bench BM_PlantHourAtFullPower)
run=$(median headless_bench BM_Headless2000DayRun)
seeds=$("$BUILD/headless_bench" --benchmark_filter=BM_SeedRangeOnEveryCore --benchmark_repetitions="$REPS" \
    --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /_median"?$/ { print $7 / 1e6 }')
replay=$(median replay_bench BM_HeadlessReplay2000DayRun)
grade=$(median grade_bench BM_GradeAClassOf30Journals)

# The console's figures: a counter of one benchmark's runs, as the median of the repetitions
# ("median") or the largest of them ("most").
counter() {  # BENCH FILTER COUNTER median|most
    "$BUILD/$1" --benchmark_filter="$2" --benchmark_repetitions="$REPS" --benchmark_format=csv 2>/dev/null |
        awk -F, -v want="\"$3\"" -v how="$4" '
            NR == 1 { for (i = 1; i <= NF; i++) if ($i == want) c = i; next }
            how == "median" && $1 ~ /_median"?$/ { print $c }
            how == "most" && $1 !~ /_(mean|median|stddev|cv)"?$/ && (m == "" || $c + 0 > m) { m = $c + 0 }
            END { if (how == "most") print m }'
}
latency=$(median console_bench BM_MirrorLatencyOfTheControlRoom)
latency_worst=$(counter console_bench BM_MirrorLatencyOfTheControlRoom worst_ms most)
whole=$(median console_bench BM_MirrorLatencyOfAWholeScreen)
whole_worst=$(counter console_bench BM_MirrorLatencyOfAWholeScreen worst_ms most)
bytes_hour=$(counter console_bench BM_BytesPerDisplayedHour bytes_per_hour median)
cells_hour=$(counter console_bench BM_BytesPerDisplayedHour changed_cells_per_hour median)
per_cell=$(counter console_bench BM_BytesPerDisplayedHour bytes_per_changed_cell median)
frame=$(counter console_bench BM_BytesPerDisplayedHour frame_overhead_bytes median)
held=$(counter console_bench BM_StoppedConsoleForTenMinutes held_most_bytes most)
held_bound=$(counter console_bench BM_StoppedConsoleForTenMinutes held_bound_bytes median)
rss=$(counter console_bench BM_StoppedConsoleForTenMinutes rss_growth_kib most)
cpu=$(bash benchmarks/console_cpu.sh "$BUILD" "${CONSOLE_CPU_SECONDS:-20}")
cpu_figure() { echo "$cpu" | awk -v k="$1" '$1 == k { print $2 }'; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '%-44s %12s   %s\n' "figure (median of $REPS)" measured goal
printf '%-44s %9.1f ns   %s\n' "one plant hour at full power" "$hour" "200 ns or less"
printf '%-44s %9.2f ms   %s\n' "a 2000-day headless run" "$run" "-"
printf '%-44s %6.1f M h/s   %s\n' "a seed range on every core (hours a second)" "$seeds" "-"
printf '%-44s %9.2f ms   %s\n' "a headless replay of the 2000-day run" "$replay" "3 x the headless run or less"
awk -v r="$replay" -v h="$run" 'BEGIN { printf "%-44s %9.2f x    %s\n", "  replay / headless run", r / h, "3 or less" }'
printf '%-44s %9.1f ms   %s\n' "grading 30 journals of a 30-day exercise" "$grade" "1 s or less"
printf '%-44s %9.3f ms   %s\n' "console mirror after a control-room change" "$(awk -v t="$latency" 'BEGIN { print t / 1000 }')" "100 ms or less"
printf '%-44s %9.3f ms   %s\n' "  the worst of them" "$latency_worst" "100 ms or less"
printf '%-44s %9.3f ms   %s\n' "console mirror after a whole screen" "$(awk -v t="$whole" 'BEGIN { print t / 1000 }')" "100 ms or less"
printf '%-44s %9.3f ms   %s\n' "  the worst of them" "$whole_worst" "100 ms or less"
printf '%-44s %9.0f B    %s\n' "bytes sent per displayed hour" "$bytes_hour" "-"
printf '%-44s %9.0f      %s\n' "  cells changed in it" "$cells_hour" "-"
printf '%-44s %9.2f B    %s\n' "  bytes a changed cell, beyond ${frame} B a frame" "$per_cell" "5 or less"
printf '%-44s %9.0f B    %s\n' "held for a console stopped 10 minutes" "$held" "$held_bound B or less"
printf '%-44s %9.0f KiB  %s\n' "  resident set grown meanwhile" "$rss" "1024 KiB or less"
printf '%-44s %9s %%    %s\n' "simulator CPU at speed 1, no console" "$(cpu_figure running_alone)" "-"
printf '%-44s %9s %%    %s\n' "simulator CPU at speed 1, two consoles" "$(cpu_figure running_two_consoles)" "below 1 %"
printf '%-44s %9s %%    %s\n' "simulator CPU at a prompt, two consoles" "$(cpu_figure prompt_two_consoles)" "0"
printf '%-44s %9s %%    %s\n' "  the two consoles' own CPU there" "$(cpu_figure prompt_consoles_themselves)" "0"
