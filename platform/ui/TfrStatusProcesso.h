#pragma once
// The progress window of long operations, run in the interface thread:
//   kind 0 a text, 1 a text and Cancel, 2 a bar, 3 a bar and Cancel, 4 two bars.
// It processes pending events as it is updated, so the screen stays drawn
// and Cancel can be pressed; getCancel tells the process to stop. Close it
// with Finalize in every case (the destructor does too).
//
// Where nobody can see it (commands, background tasks, tests), it runs
// without a window but keeps what it was told, so a test can read it back
// and ask for a cancel.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

namespace zorv {

class TfrStatusProcesso {
public:
    enum Kind { kTexto = 0, kTextoCancelar = 1, kBarra = 2, kBarraCancelar = 3, kDuasBarras = 4 };

    static std::unique_ptr<TfrStatusProcesso> createStatusProcess(QObject *owner, int kind, bool show = true);
    ~TfrStatusProcesso();
    TfrStatusProcesso(const TfrStatusProcesso &) = delete;
    TfrStatusProcesso &operator=(const TfrStatusProcesso &) = delete;

    void setCaption(const QString &caption);
    void setPrimaryStatusLabel(const QString &text);
    void setPrimaryMaxProgress(int max);
    void setPrimaryStatusProgress(int position);
    void incPrimaryStatusProgress() { setPrimaryStatusProgress(m_primaryPos + 1); }
    void setSecondaryStatusLabel(const QString &text);
    void setSecondaryMaxProgress(int max);
    void setSecondaryStatusProgress(int position);
    bool getCancel() const { return m_cancel; }
    void Finalize();

    int kind() const { return m_kind; }
    QString caption() const { return m_caption; }
    QString primaryLabel() const { return m_primaryLabel; }
    int primaryMax() const { return m_primaryMax; }
    int primaryPosition() const { return m_primaryPos; }
    bool finalized() const { return m_finalized; }
    // Every text the primary label showed, in order.
    const QStringList &history() const { return m_history; }
    // What the Cancel button does (tests call it too).
    void requestCancel();

    // Whether progress windows are shown (off for commands, tasks and tests).
    static void SetVisivel(bool visible);
    // The last progress window created (tests read it).
    static TfrStatusProcesso *ultimo();

private:
    TfrStatusProcesso(QObject *owner, int kind, bool show);
    void refresh();

    int m_kind;
    QString m_caption;
    QString m_primaryLabel, m_secondaryLabel;
    int m_primaryMax = 0, m_primaryPos = 0, m_secondaryMax = 0, m_secondaryPos = 0;
    bool m_cancel = false;
    bool m_finalized = false;
    QStringList m_history;
    QPointer<QWidget> m_window;
    QLabel *m_label = nullptr;
    QLabel *m_label2 = nullptr;
    QProgressBar *m_bar = nullptr;
    QProgressBar *m_bar2 = nullptr;
};

} // namespace zorv
