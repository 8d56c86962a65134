#ifndef HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2STATE_HPP
#define HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2STATE_HPP

// State of the simulator that the HAL's source files share: the window, the frame buffers and
// their 24-bit images, the textures the window is composed from, and the run flags. There is
// one simulator per process, so these are plain globals of the simulator's own namespace.
// Only the simulator's sources (and its white-box tests) include this header.

#include <SDL.h>

#include <hmi/hal/Types.hpp>

namespace hmi
{
namespace sdl2sim
{
extern bool isAlive;                    ///< the main loop runs while this is true
extern SDL_Window* simulatorWindow;     ///< the window, or null before sdl_init
extern SDL_Renderer* simulatorRenderer; ///< the window's renderer, or null
extern SDL_threadID mainThreadHandle;   ///< the thread that last created the window
extern int screenshotcount;             ///< frames still to be saved as screenshots

extern uint16* single_buf; ///< first frame buffer
extern uint16* double_buf; ///< second frame buffer
extern uint16* anim_store; ///< animation storage
extern uint16* tft;        ///< frame buffer currently shown
extern Rect dirty;         ///< union of the areas flushed since the last presentation
extern uint16 HALSDL2__FRAME_BUFFER_WIDTH;
extern uint16 HALSDL2__FRAME_BUFFER_HEIGHT;

extern uint8* tft_framebuffer24;         ///< 24-bit image, frame-buffer orientation, blue-green-red
extern bool tft_framebuffer24_allocated; ///< allocated here rather than borrowed from a 24-bit buffer
extern uint8* tft_display24;             ///< 24-bit image, display orientation
extern bool tft_display24_allocated;

extern SDL_sem* sem_transfer_ready; ///< a block has been drawn (partial frame-buffer strategy)
extern SDL_sem* sem_transfer_done;  ///< the transfer thread has emptied the allocator

/// Forgets the textures of the current renderer; called before the renderer is destroyed.
void releaseTextures();
/// Frees the frame buffers and the 24-bit images.
void releaseFrameBuffers();
/// Body of the transfer thread of the partial frame-buffer strategy.
int transferThreadMain(void* unused);
} // namespace sdl2sim

/// Present in the framework as a plain global: SDL has been initialised by the simulator.
extern bool sdl_initialized;
} // namespace hmi

#endif // HMI_PLATFORM_HAL_SIMULATOR_SDL2_HALSDL2STATE_HPP
