#pragma once
// The branch selector of the company screens (TSelecionaFiliais_QZM) and
// its list (TListaFiliais), plus what the three selectors of the framework
// (branches, cost centres, accounts) share: how their chooser is shown and
// the tick tree they build.
//
// The branch selector is bound to the screen's company edit. Its list holds
// the company itself first, then every company that names it as its head
// office (TEMPRESAS.BDCODMATRIZ), all ticked when the list is loaded for a
// company. getCheckedItens() gives the ticked codes as "1,2,3", the company
// included whenever it is ticked, so that a caller can put the text straight
// into "BDCODEMP IN (…)": a company without branches answers its own code.
// Only when the user unticks everything is the text empty; callers then take
// the company alone.
//
//     SelecionaFiliais->SetEditEmpresa(edCODEMP);
//     SelecionaFiliais->setSPFiliais(spFiliais);   // hint with the count
//     SelecionaFiliais->getLista(false);           // company found: load
//     if (SelecionaFiliais->getLista(true)) …      // spFiliaisClick: choose
//     FEmpresas = SelecionaFiliais->getCheckedItens();
//
// getLista(show) reads the company of the edit. For a new company it loads
// the list with every company ticked; for the same company it reloads the
// names and keeps the ticks the user gave (a branch registered meanwhile
// comes in ticked). With show it then opens the chooser and answers whether
// the user confirmed it (the ticks change only then); without show it
// answers whether the list has companies.

#include "platform/rtl/ListaObj.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QDialog;
class QPushButton;
class QTreeWidget;

namespace zorv {

class Connection;
class TEdit_Codigo_Search_QZM;

// ---- shared by the selectors ------------------------------------------------

// How a selector shows its chooser: a QDialog it builds ("dlgSelecaoFiliais",
// "dlgSelecaoCentroCustos", "dlgSelecaoContas"; the controls inside carry
// object names too). The function shows the dialog and answers whether the
// user confirmed it; the selector takes the ticks from the dialog only then.
// The default runs the dialog modally when there is a display; without one
// (QT_QPA_PLATFORM=offscreen) it answers false at once, so nothing waits for
// a user who is not there. Tests install a function that works the dialog's
// controls and answers.
using ExibeSelecao = std::function<bool(QDialog &)>;
// Installs fn (an empty one restores the default); returns the previous one.
ExibeSelecao setExibeSelecao(ExibeSelecao fn);
bool exibeSelecao(QDialog &dialog);

// One line of a tick tree: an account or a cost centre. The tree nests each
// line under the nearest line whose classification is a prefix of its own
// at a "." ("1.1.02" under "1.1"; a missing level is skipped). A line with
// lines under it is ticked when all of them are, and ticking it ticks them
// all; so the ticks given for such a line count only when nothing under it
// is ticked (it then ticks everything under it). Lines that are not
// selecionavel show only as structure: they are never reported as ticked.
struct TItemArvoreSelecao {
    int codigo = 0;
    QString classificacao;
    QString nome;
    bool selecionavel = true;
    bool marcado = false;
};
namespace selecao {
// Builds the items into tree (cleared first), every level expanded. The
// code is kept in column 0 under Qt::UserRole.
void montaArvore(QTreeWidget *tree, const std::vector<TItemArvoreSelecao> &itens);
// The codes of the selectable lines that are fully ticked, in tree order.
QList<int> codigosMarcados(const QTreeWidget *tree);
// Ticks / unticks every line.
void marcaTodos(QTreeWidget *tree, bool marcado);
// Ticks exactly the selectable lines whose codes are given.
void marcaCodigos(QTreeWidget *tree, const QList<int> &codigos);
// Shows the lines whose text contains filtro (ignoring case), with their
// ancestors; an empty filter shows everything.
void filtraArvore(QTreeWidget *tree, const QString &filtro);

// The button row of the choosers: tick all, untick all, then "Confirmar"
// (default) and "Cancelar", added to layout. Branches and accounts say
// "Marcar todas" (btMarcarTodas); cost centres "Marcar todos" (btMarcarTodos).
struct BotoesSelecao {
    QPushButton *todos = nullptr;
    QPushButton *nenhum = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancelar = nullptr;
};
BotoesSelecao adicionaBotoes(QDialog &dlg, QBoxLayout *layout, bool feminino);
} // namespace selecao

// ---- the branch list -----------------------------------------------------------

struct TItemFilial {
    int codigo = 0;
    QString nome;
    bool marcada = true;
};

// The companies a branch selection offers, with their ticks, in order (the
// company first). It travels in parameter arrays on its own, so it is a
// QObject; changed() follows every change of the ticks or of the items.
class TListaFiliais : public QObject {
    Q_OBJECT
public:
    explicit TListaFiliais(QObject *parent = nullptr);

    int Count() const { return int(m_itens.size()); }
    const TItemFilial &Item(int i) const { return m_itens.at(std::size_t(i)); }
    // The position of a company, -1 when absent.
    int IndexOf(int codigo) const;
    void Clear();
    void Add(int codigo, const QString &nome, bool marcada = true);

    // "1,2,3": the ticked companies in list order; empty when none is.
    QString getCheckedItens() const;
    QList<int> getCheckedCodigos() const;
    int getCountChecked() const;
    bool getChecked(int codigo) const;
    // False when the company is not in the list.
    bool setCheck(int codigo, bool marcada = true);
    void CheckTodos(bool marcada);
    // Some company ticked and some not.
    bool ParcialmenteMarcada() const;

signals:
    void changed();

private:
    std::vector<TItemFilial> m_itens;
};

// ---- the branch selector -------------------------------------------------------

class TSelecionaFiliais_QZM : public QObject {
    Q_OBJECT
    // The ticked companies as getCheckedItens gives them, for the workers of
    // the core, which take the selector as a QObject.
    Q_PROPERTY(QString checkedItens READ getCheckedItens)
public:
    explicit TSelecionaFiliais_QZM(QObject *owner = nullptr);
    ~TSelecionaFiliais_QZM() override;

    // The queries run on the owner's connection (ConexaoDoDono: the
    // nearest manager among the owner and its parents, else the session's).

    // The company edit. Not owned.
    TEdit_Codigo_Search_QZM *EditEmpresa() const { return m_edit.data(); }
    void SetEditEmpresa(TEdit_Codigo_Search_QZM *edit);
    // A company given without an edit (an edit, when bound, wins).
    void SetEmpresa(int codigo) { m_empresaFixa = codigo; }
    // The company the selector works for now: the edit's code, 0 when none.
    int Empresa() const;
    // The company the list was loaded for (0: not loaded).
    int EmpresaCarregada() const { return m_empresaCarregada; }

    // See the header comment.
    bool getLista(bool mostrar);
    TListaFiliais *getFiliais() const { return m_lista; }
    QString getCheckedItens() const { return m_lista->getCheckedItens(); }
    int getCountChecked() const { return m_lista->getCountChecked(); }
    // Whether the company of the edit has branches (asked of the database).
    bool getPossuiFiliais();

    // Whether the selection leaves companies out. It follows the ticks;
    // a screen that copies another selector's ticks may set it.
    bool getSelecaoParcial() const { return m_parcial; }
    void setSelecaoParcial(bool parcial) { m_parcial = parcial; }

    // Whether a new load ticks every company (the default) or none.
    void SetMarcarTodasAoCarregar(bool marcar) { m_marcarTodas = marcar; }

    // Binds the screen's branch button (not owned) and refreshes its hint:
    // the button's own hint, then a line with how many companies are ticked.
    // The hint is refreshed again whenever the ticks change and when the
    // mouse enters the button. The button's click stays the screen's.
    void setSPFiliais(QAbstractButton *button);
    // Refreshes the bound button's hint, loading the list first when the
    // edit names another company than the one loaded.
    void setSPFiliais();
    QAbstractButton *SPFiliais() const { return m_botao.data(); }
    // The count line of the hint: "Filiais selecionadas: 2 de 3.".
    QString TextoHint() const;

signals:
    // The ticks changed (load of another company, confirmed chooser, code).
    void selecaoAlterada();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Connection &conexao() const;
    void carregar(int empresa);
    void atualizaHint();

    QPointer<TEdit_Codigo_Search_QZM> m_edit;
    QPointer<QAbstractButton> m_botao;
    QString m_hintBotao;
    TListaFiliais *m_lista = nullptr;
    int m_empresaFixa = 0;
    int m_empresaCarregada = 0;
    bool m_marcarTodas = true;
    bool m_parcial = false;
};

} // namespace zorv
