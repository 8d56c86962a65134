#ifndef HMI_PLATFORM_HAL_WEB_WEBPRINT_HPP
#define HMI_PLATFORM_HAL_WEB_WEBPRINT_HPP

namespace hmi
{
/**
 * Makes the browser's console the place of hmi_printf's messages (false puts standard output
 * back). A message becomes one console line per line of text; a line without its end waits
 * for the rest.
 */
void installWebPrint(bool install = true);
} // namespace hmi

#endif // HMI_PLATFORM_HAL_WEB_WEBPRINT_HPP
