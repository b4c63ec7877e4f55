{
  show_debug_message("Café " + string(scr_add(1, 2)));
}
