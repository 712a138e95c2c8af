# Sourced by the namespace tests: a scripted player for the runner's online match.
#
# write_script FRAMES SEED CPU_BUTTON: presses keys of both key sets (either
# plays the local player) and now and then hands its fighter to the computer
# and back, for exactly FRAMES frames.
write_script() {
  local frames_left=$1 random_seed=$2 cpu_button=$3
  local keys=(37 39 40 45 46 36 35 33 34 68 65 83 82 70 84 71 86 66)
  RANDOM=$random_seed
  while ((frames_left > 0)); do
    local key=${keys[RANDOM % ${#keys[@]}]} held=$((1 + RANDOM % 20)) gap=$((1 + RANDOM % 10))
    ((held + gap <= frames_left)) || { held=0 gap=$frames_left; }
    if ((RANDOM % 200 == 0)); then echo "click $cpu_button"; fi
    if ((held > 0)); then
      echo "keydown $key"
      echo "frames $held"
      echo "keyup $key"
    fi
    echo "frames $gap"
    frames_left=$((frames_left - held - gap))
  done
}

# The runner's input delay: the script's last input plays that many frames after its last frame.
input_delay=2
