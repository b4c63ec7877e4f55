#define tools_init
global.tools_ready = 1;
#define tools_twice
return argument0 * 2;
