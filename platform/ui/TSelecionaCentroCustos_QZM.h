#pragma once
// The cost-centre selector of the report and process screens
// (TSelecionaCentroCustos_QZM) and its list (TListaCC).
//
// Bound to the screen's company edit, it lists the cost centres of the
// company's cost-centre plan (the company's BDCODCENTROS, CENTROS_TPCC), all
// ticked when loaded for a company, and lets the user tick them in a tree
// (titles over their cost centres).
//
// The ticks are also kept in the work table TMP_EMPRESAS_TPCC_SELECT
// (BDCODTPCC), so that a report statement filters with
//     "… BDCODTPCC IN (" + TSelecionaCentroCustos_QZM::SubconsultaSelecao() + ")"
// i.e. "SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT", instead of a list of
// codes pasted into the statement. The table is temporary: each connection
// (each user's session) has its own, so two users never read each other's
// cost centres. The table is emptied and written again, in one transaction,
// whenever the ticks change (a load, a confirmed chooser, setCheck or
// CheckTodos on the list) and when GetCheckedItens() is asked of a selector
// that was not the last one to write it on its connection.
//
//     SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
//     if (SelecionaCentroCustos->getPossuiCC()) SelecionaCentroCustos->getLista();
//     SelecionaCentroCustos->getLista(QString(), true);       // spCCClick
//     QString cc = SelecionaCentroCustos->getCC()->GetCheckedItens();
//
// getLista(filtro, show): the filter, when given, is a SELECT over the
// columns of CENTROS_TPCC written by the program (e.g. only the cost centres
// that some entry uses); it replaces the table as the source of the list and
// is never built from anything the user typed. For the same company and
// filter a reload keeps the user's ticks.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QDialog;

namespace zorv {

class Connection;
class TEdit_Codigo_Search_QZM;

struct TItemCC {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1; // 0 title, 1 cost centre
    bool marcado = true;
};

// The cost centres a selection offers, in classification order, with their
// ticks. changed() follows every change.
class TListaCC : public QObject {
    Q_OBJECT
public:
    explicit TListaCC(QObject *parent = nullptr);

    int Count() const { return int(m_itens.size()); }
    const TItemCC &Item(int i) const { return m_itens.at(std::size_t(i)); }
    int IndexOf(int codigo) const;
    void Clear();
    // Replaces every item (one changed()).
    void Assign(std::vector<TItemCC> itens);

    // "2,3,7": the ticked cost centres in list order; empty when none is.
    QString GetCheckedItens() const;
    QList<int> GetCheckedCodigos() const;
    int GetCheckedCount() const;
    bool getChecked(int codigo) const;
    // False when the cost centre is not in the list.
    bool setCheck(int codigo, bool marcado = true);
    void CheckTodos(bool marcado);

signals:
    void changed();

private:
    std::vector<TItemCC> m_itens;
};

class TSelecionaCentroCustos_QZM : public QObject {
    Q_OBJECT
public:
    explicit TSelecionaCentroCustos_QZM(QObject *owner = nullptr);
    ~TSelecionaCentroCustos_QZM() override;

    // The queries and the work table use the owner's connection
    // (ConexaoDoDono), the one the reports of the screen run on.
    TEdit_Codigo_Search_QZM *EditEmpresa() const { return m_edit.data(); }
    void SetEditEmpresa(TEdit_Codigo_Search_QZM *edit) { m_edit = edit; }
    // A company given without an edit (an edit, when bound, wins).
    void SetEmpresa(int codigo) { m_empresaFixa = codigo; }
    int Empresa() const;
    // The company's cost-centre plan (0: none).
    int PlanoCentroCustos() const;
    // The plan the list was loaded from (0: not loaded).
    int PlanoCarregado() const { return m_planoCarregado; }

    // See the header comment. With show: true when the user confirmed the
    // chooser. Without: true when the list has cost centres.
    bool getLista(const QString &filtroSql = QString(), bool mostrar = false);
    TListaCC *getCC() const { return m_lista; }
    // The ticked codes "2,3,7" (and the work table brought up to date).
    QString GetCheckedItens();
    int GetCheckedCount() const { return m_lista->GetCheckedCount(); }
    // Whether the company uses cost centres: it has a plan with cost centres.
    bool getPossuiCC();

    // The ticked cost centres of plano ("2,3,7"); with somenteLancados, only
    // those that entries of the companies ("1,2,3") are split over. Empty
    // when the list is of another plan or nothing qualifies.
    QString GetCheckedItensLancamento(QObject *owner, int plano, bool somenteLancados, const QString &empresas);

    // Whether a new load ticks every cost centre (the default) or none.
    void SetMarcarTodosAoCarregar(bool marcar) { m_marcarTodos = marcar; }

    // "SELECT BDCODTPCC FROM TMP_EMPRESAS_TPCC_SELECT".
    static QString SubconsultaSelecao();
    // Creates the connection's work table when it has none yet.
    static void PreparaTabelaTrabalho(Connection &c);

signals:
    void selecaoAlterada();

private:
    Connection &conexao() const;
    void carregar(int empresa, int plano, const QString &filtro);
    void gravaTabelaTrabalho();

    QPointer<TEdit_Codigo_Search_QZM> m_edit;
    TListaCC *m_lista = nullptr;
    int m_empresaFixa = 0;
    int m_empresaCarregada = 0;
    int m_planoCarregado = 0;
    QString m_filtroCarregado;
    bool m_marcarTodos = true;
    bool m_carregando = false;
};

} // namespace zorv
