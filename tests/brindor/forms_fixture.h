#pragma once

#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/about_box.h"
#include "src/brindor/language_ref.h"
#include "src/brindor/main_form.h"
#include "src/brindor/terminal_form.h"
#include "src/brindor/texts/ui_texts.h"

#include "tests/support/temp_dir.h"

#include <QComboBox>

#include <memory>

namespace brindortest {

// How long a sensor's readout, or what an exchange with it ends in, may take to show: the program
// counts a reply that misses its deadline lost and asks again, which on a loaded machine may take
// several rounds. A wait ends as soon as the thing shows.
inline constexpr int kReplyWaitMs = 30000;
inline constexpr int kFirstPollMs = 5000;

// Brindor's forms as the start-up creates them, on settings of their own.
struct Forms {
    testsupport::TempDir dir;
    QString settingsFile = QString::fromStdString(dir.file("Brindor.ini"));
    brindor::SettingsStore store {settingsFile};
    std::unique_ptr<brindor::TForm1> form1;
    std::unique_ptr<brindor::TForm3> form3;
    std::unique_ptr<brindor::TAboutBox> about;

    void start()
    {
        form1 = std::make_unique<brindor::TForm1>(store, QString::fromStdString(dir.file("FMSParameter.ini")));
        form3 = std::make_unique<brindor::TForm3>(form1.get());
        about = std::make_unique<brindor::TAboutBox>(form1.get());
        form1->attachForms(form3.get(), about.get());
        brindor::Language_Ref();
    }
    // The simulator's port chosen and opened, as the fitter does. The poll's first round waits for
    // the reads that follow the identification as long as a loaded machine takes to bring them: a
    // poll sent while one of their replies is due takes the line, and the reads start over from the
    // search.
    void open(const std::string& port)
    {
        form1->machine->TimerReadData.setInterval(kFirstPollMs);
        form1->cbComNum->addItem(QString::fromStdString(port));
        form1->cbComNum->setCurrentIndex(form1->cbComNum->count() - 1);
        form1->COM1Click();
    }
    ~Forms()
    {
        about.reset();
        form3.reset();
        form1.reset();
        brindor::LanguageIndex = 0;
    }
};

}  // namespace brindortest
