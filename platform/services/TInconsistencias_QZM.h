#pragma once
// The inconsistency list: a process or a validation collects what it found
// (errors, attention lines, plain information), each line optionally tied to
// the control to fix, then Execute shows them all at once and says whether
// the work may go on (no error line).
//
// Execute goes through the dialog service: on the desktop a window lists the
// lines with an icon per kind, and a double click (or Enter) on a line puts
// the focus on its control (bringing its tab page forward) and emits
// ExecuteItem; the window stays open beside the screen until closed or Fecha().
// Under the tests the list is recorded as one message whose text is Texto();
// in a background task an error line raises and the rest is logged.
//
// The list owns nothing it is given: a control that is destroyed is simply
// forgotten. The window keeps its own copy of the lines and controls, so it
// stays useful after a list local to a function is gone (ExecuteItem is then
// no longer emitted); it closes with its parent (the list's owner widget, or
// the active window) or when the person closes it.

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorv {

class TInconsistencias_QZM;

// The window of the list, which the user interface provides
// (InstalaServicosDesktop); without one, MostraJanela and FocaItem do nothing.
class TVisaoInconsistencias {
public:
    virtual ~TVisaoInconsistencias();
    // Opens the window of the list (janela null) or refreshes the one open;
    // returns the window.
    virtual QObject *mostra(TInconsistencias_QZM &lista, QObject *janela) = 0;
    // Puts the focus on a control of a line; false when it cannot.
    virtual bool foca(QObject *controle) = 0;
    virtual void fecha(QObject *janela) = 0;

protected:
    // Tells the list that a line of the window was chosen (ExecuteItem).
    static void escolhido(TInconsistencias_QZM &lista, int index);
};

enum TTipoInconsistencia { tiErro = 0, tiAtencao = 1, tiInformativo = 2 };

struct TItemInconsistencia {
    TTipoInconsistencia tipo = tiErro;
    QString texto;              // as added (markers kept)
    bool exibir = true;         // false: counted and kept for the caller, not shown
    QPointer<QObject> controle; // the control the focus goes to on a double click
    int categoria = 0;          // the caller's grouping (e.g. 1: closable transaction warnings)
    QJsonObject detalhes;       // the caller's details, e.g. {"CODIGO": 123}
};

class TInconsistencias_QZM : public QObject {
    Q_OBJECT
public:
    explicit TInconsistencias_QZM(QObject *owner = nullptr);
    ~TInconsistencias_QZM() override;

    // Empties the list (an open window keeps what it showed until the next Execute).
    void Clear();

    // Adds a line: (text, shown, control to focus, category, details).
    void Add_Erro(const QString &texto, bool exibir = true, QObject *controle = nullptr, int categoria = 0,
                  const QJsonObject &detalhes = QJsonObject());
    void Add_Atencao(const QString &texto, bool exibir = true, QObject *controle = nullptr, int categoria = 0,
                     const QJsonObject &detalhes = QJsonObject());
    void Add_Informativo(const QString &texto, bool exibir = true, QObject *controle = nullptr, int categoria = 0,
                         const QJsonObject &detalhes = QJsonObject());
    // The short forms: (text, control[, details]).
    void Add_Erro(const QString &texto, QObject *controle, const QJsonObject &detalhes = QJsonObject());
    void Add_Atencao(const QString &texto, QObject *controle, const QJsonObject &detalhes = QJsonObject());
    void Add_Informativo(const QString &texto, QObject *controle, const QJsonObject &detalhes = QJsonObject());
    void Add(TTipoInconsistencia tipo, const QString &texto, bool exibir = true, QObject *controle = nullptr,
             int categoria = 0, const QJsonObject &detalhes = QJsonObject());

    int Count() const { return int(m_itens.size()); }
    int CountErros() const { return countTipo(tiErro); }
    // The errors, one per line, for a caller whose list is silent and that
    // must still tell the user why nothing was done: at most maximo lines,
    // then how many more there are.
    QString TextoErros(int maximo = 30) const;
    int CountAtencao() const { return countTipo(tiAtencao); }
    int CountInformativo() const { return countTipo(tiInformativo); }
    const std::vector<TItemInconsistencia> &Itens() const { return m_itens; }
    // The item at index (0 <= index < Count()).
    const TItemInconsistencia &Item(int index) const { return m_itens.at(size_t(index)); }

    // The lines shown, in the order added, as the person reads them: the kind
    // ("Erro: ", "Atenção: ", "Informação: ") then the text, markers interpreted.
    QStringList Linhas() const;
    // Linhas() joined with "\n".
    QString Texto() const;
    // The line of one item as shown.
    static QString Linha(const TItemInconsistencia &item);

    // Shows the lines (nothing when none is to be shown, or when silent) and
    // answers whether the person may go on: true when there is no error line.
    bool Execute();

    // Silent: Execute shows nothing and only answers; the caller reads Itens()
    // (a worker or a parser that reports its findings to someone else).
    void SetSilencioso(bool silencioso) { m_silencioso = silencioso; }
    bool Silencioso() const { return m_silencioso; }
    void SetExecuteOnParser(bool silencioso) { SetSilencioso(silencioso); }

    // Puts the focus on the item's control, making current the tab pages and
    // stacked pages that hold it and activating its window. False when the
    // item has no control (or it is gone, hidden or disabled).
    bool FocaItem(int index);

    // The desktop face (DesktopDialogs calls it): opens, or refreshes, the
    // window listing the lines. Janela() is null while none is open.
    void MostraJanela();
    QObject *Janela() const { return m_janela; }
    // Closes the window, when open.
    void Fecha();

    // The window in use (not owned); null: none.
    static void SetVisao(TVisaoInconsistencias *visao);

signals:
    // A line of the window was chosen (double click or Enter): its item index.
    void ExecuteItem(int index);

private:
    friend class TVisaoInconsistencias;
    int countTipo(TTipoInconsistencia tipo) const;
    void escolhido(int index);

    std::vector<TItemInconsistencia> m_itens;
    bool m_silencioso = false;
    QPointer<QObject> m_janela;
};

} // namespace zorv
