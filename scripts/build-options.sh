# Sourced by run-viewer.sh and test.sh. build/release has one configuration,
# set here in full, so that either script may run first: no option is left to
# what an earlier run cached.
release_dir=build/release
release_options=(
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DLOBEX_BUILD_GUI=ON
  -DLOBEX_BUILD_TESTS=ON
  -DLOBEX_BUILD_BENCHMARKS=OFF
  -DLOBEX_SANITIZE=OFF
  -DCMAKE_INSTALL_PREFIX=/usr
)
jobs=${LOBEX_JOBS:-2}

# configure DIR OPTION...: configures DIR with Ninja. A folder left by an
# older set-up with another generator is emptied first, since CMake refuses
# to change the generator of an existing build folder.
configure() {
  local dir=$1; shift
  if [[ -f $dir/CMakeCache.txt ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja "$@"
}
