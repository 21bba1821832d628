scenario_layout() { layout_no_distro; }
