show_debug_message("first room");
