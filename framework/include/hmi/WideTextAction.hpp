#ifndef HMI_WIDETEXTACTION_HPP
#define HMI_WIDETEXTACTION_HPP

namespace hmi
{
/// What a text does when a line is wider than its area.
enum WideTextAction
{
    WIDE_TEXT_NONE = 0,                          ///< lines end only at line feeds
    WIDE_TEXT_WORDWRAP = 1,                      ///< break between words (inside a word that fills a line)
    WIDE_TEXT_WORDWRAP_ELLIPSIS = 2,             ///< word wrap; the last line ends in an ellipsis
    WIDE_TEXT_WORDWRAP_ELLIPSIS_AFTER_SPACE = 3, ///< word wrap; the last line's ellipsis follows a space
    WIDE_TEXT_CHARWRAP = 4,                      ///< break before the first character that does not fit
    WIDE_TEXT_CHARWRAP_ELLIPSIS = 5,             ///< character wrap; the last line ends in an ellipsis
    WIDE_TEXT_CHARWRAP_DOUBLE_ELLIPSIS = 6       ///< character wrap; the last line ends in two ellipses
};
} // namespace hmi

#endif
