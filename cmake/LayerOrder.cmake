# The order of the layers and, inside each, of its folders: a file may include its own
# folder and the folders before it in its layer's list, and the layers before its own.
# "." stands for the files directly in the layer's folder. docs/architecture.md explains
# the order; CheckLayerIncludes.cmake enforces it.
set(SC_LAYERS engine kit services game app)
set(SC_LAYER_SEES_engine engine)
set(SC_LAYER_SEES_kit engine kit)
set(SC_LAYER_SEES_services engine services)
set(SC_LAYER_SEES_game engine kit services game)
set(SC_LAYER_SEES_app engine kit services game app)

set(SC_FOLDERS_engine util time content settings routines core scene platform physics navigation rendering audio animation ui
                      debug media)
set(SC_FOLDERS_kit . combat weapons character input camera audio hud)
set(SC_FOLDERS_services core config analytics remote primary second .)
set(SC_FOLDERS_game . profile settings ads startup menu level props enemies)
# The programs (app) are the top and keep no order among their folders.
