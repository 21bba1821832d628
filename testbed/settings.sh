# Back-end settings pointed at the testbed (sourced by testbed/activate).
# Each stand-in adds the variables that point the back end at it.
