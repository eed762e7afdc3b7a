/*
 * Looks up the exit dialog's four labels on each call and pairs them with fixed image names.
 */
#include "app/ExitQuestion.h"

#include "engine/storage/TextTable.h"

eng::Question exitQuestion() {
    return {eng::text("exit.title"), eng::text("exit.message"), eng::text("exit.confirm"), eng::text("exit.cancel"),
            {"andi.png", "ui/options/question.png", "ui/options/button.png", "ui/options/button_down.png"}};
}
