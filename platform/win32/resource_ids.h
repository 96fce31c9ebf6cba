// Numeric ids of the executable's resources, shared by the resource script and the code.
#pragma once

#define VESK_SETUP_DIALOG 106
#define VESK_SONG_RESOURCE 143
#define VESK_ICON_RESOURCE 32512  /* the value of IDI_APPLICATION */

#define VESK_ID_RUN 1006
#define VESK_ID_QUIT 1007
#define VESK_ID_FULLSCREEN 1008
#define VESK_ID_1024X768 1013
#define VESK_ID_1280X1024 1014
#define VESK_ID_1080P 1015
