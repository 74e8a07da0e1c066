#!/bin/sh
# Builds the benchmarks and prints each figure beside its goal, as the median of several
# repetitions (the machine may be shared). BUILD names the build folder (default build-bench).
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
REPS=${REPS:-5}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DTALVERN_TESTS=OFF -DTALVERN_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD" -j8 --target plant_bench headless_bench replay_bench grade_bench >/dev/null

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

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
printf '%-44s %12s   %s\n' "figure (median of $REPS)" measured goal
printf '%-44s %9.1f ns   %s\n' "one plant hour at full power" "$hour" "200 ns or less"
printf '%-44s %9.2f ms   %s\n' "a 2000-day headless run" "$run" "-"
printf '%-44s %6.1f M h/s   %s\n' "a seed range on every core (hours a second)" "$seeds" "-"
printf '%-44s %9.2f ms   %s\n' "a headless replay of the 2000-day run" "$replay" "3 x the headless run or less"
awk -v r="$replay" -v h="$run" 'BEGIN { printf "%-44s %9.2f x    %s\n", "  replay / headless run", r / h, "3 or less" }'
printf '%-44s %9.1f ms   %s\n' "grading 30 journals of a 30-day exercise" "$grade" "1 s or less"
