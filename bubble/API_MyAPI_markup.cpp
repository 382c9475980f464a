/*
 * Hands an item's text and the shared font name to LessonMarkup.
 */
#include "app/API_MyAPIs.h"

#include "bubble/LessonMarkup.h"

BubbleKind API_MyAPI::GetBubbleText(QString &text)
{
    return LessonMarkup::convertItem(text, API_MyDataPool::g_fontName);
}
