. "$root/lib/layout-installed.sh"
scenario_layout() { layout_installed; }
