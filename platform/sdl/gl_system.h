// Mesa's GL headers need nothing before them.
#pragma once
