// scr_add(a, b)
return argument0 + argument1;
