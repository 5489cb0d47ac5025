#pragma once
// TfrVinculoDePara_Padrao_QZM: the base of the de/para linking screens (the
// chart mapping's and the cost-centre mapping's). A tree of levels at the
// left narrows the mapping rows listed in the grid at the right; the user
// links a row by typing (or searching) the target code in the "Código
// futuro" column, or lets "Preparação automática" link the rows listed by
// classification key and name (TVinculoAutomaticoDePara).
//
// Parameters, by position: [0] the target plan (a line edit holding its
// code, or an integer), [1] the preparation (the same), [2] the source kind
// (TTipoIntegracaoDePara).
//
// Tree. One root ("Plano de contas" / "Plano de centro de custo"). When the
// source classifications can be used as levels the tree follows them, one
// level at a time as nodes are selected; otherwise the chart groups its rows
// by account group and the cost-centre plan shows the root alone. Selecting
// a node lists the rows under it.
//
// Grid. The source columns (their titles drawn in red), the link and the
// target's classification and name; names are indented by their level.
// Enter, F2 or a double click on a row opens the code edit `edCodigoFuturo`
// over its "Código futuro" cell (a search of the target plan's analytic
// accounts or cost centres); leaving it forwards with a valid code stores
// the link (an empty code removes it) with its audit record, and the grid
// is read again on the next row. Escape gives the edit up.
//
// spFiltroRapido ("Filtro rápido", a toggle) lists only the rows still
// unlinked; spRetirarFiltro releases it. Closing asks "Deseja realmente sair
// da preparação?": the links are already stored, the question only guards
// against a stray Escape.
//
// Each link is stored at once in its own transaction, so an error in the
// middle of an automatic run keeps what was linked before it (and is shown).

#include "platform/migracao/ConsultaVinculoDePara.h"
#include "platform/migracao/MigracaoTipos.h"
#include "platform/migracao/VinculoAutomaticoDePara.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"
#include "platform/ui/LookupKinds.h"

#include <QPointer>

#include <memory>
#include <vector>

class QToolButton;

namespace zorv {

class ClientDataSet;
class TConsultaGrupoDAO;
class TEdit_Codigo_Search_QZM;
class TLogEvent;

class TfrVinculoDePara_Padrao_QZM : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    TfrVinculoDePara_Padrao_QZM(const TDescricaoVinculoDePara &descricao, QWidget *parent = nullptr);
    ~TfrVinculoDePara_Padrao_QZM() override;

    void SetListaObj(const TListaObj &lista) override;

    int Plano() const { return FPlano; }
    int Preparacao() const { return FPreparacao; }
    TTipoIntegracaoDePara TipoIntegracao() const { return FTipoIntegracao; }
    // The tree follows the source classifications (else groups / the root alone).
    bool PorClassificacao() const { return FCTALONPadrao; }
    TConsultaGrupoDAO *DAOConsulta() const { return FDAOConsulta; }

    // Reads the grid again and moves recNo rows forward from the first (the
    // row after the remembered one; the last when there is none after it).
    // recNo below 1: the current row's number.
    void RecarregarDados(int recNo);
    // Lists the rows of the selected node again.
    void CarregaGrade();
    // Links the rows listed (see TVinculoAutomaticoDePara).
    void PreparacaoAutomatica();
    // Opens the code edit over the current row's "Código futuro" cell; false
    // when there is no row.
    bool EditaCodigoFuturo();
    // Stores codigo (0: none) as the current row's link, as confirming the
    // edit does, and reads the grid again.
    void SalvaCodigoFuturo(int codigo);

    QToolButton *spPreparacaoAutomatica = nullptr;
    TEdit_Codigo_Search_QZM *edCodigoFuturo = nullptr;

    virtual void spFiltroRapidoClick();
    void spRetirarFiltroClick(QObject *sender = nullptr) override;
    virtual void spPreparacaoAutomaticaClick();
    void EscolheRegistro() override;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

    // --- what each mapping gives ---------------------------------------------------------
    virtual std::pair<QString, QVariantList> SQLConsulta(const QString &filtroNo, bool porClassificacao,
                                                         bool filtroRapido);
    virtual bool ValidaClassificacao();
    virtual std::unique_ptr<ClientDataSet> NiveisPorClassificacao(const QString &classificacao, int nivel,
                                                                  bool primeiro);
    // The group nodes under the root, or null when the mapping has no groups.
    virtual std::unique_ptr<ClientDataSet> NiveisPorGrupo() { return nullptr; }
    virtual void AtualizaVinculo(int codigoDe, int codigoPara, int tipoDe, const QString &classificacaoDe,
                                 bool automatico);
    virtual std::vector<TDestinoVinculoDePara> LeDestinos() = 0;
    virtual TTipoCodigo TipoCodigoDestino() const = 0;
    // After the tree's levels are known (the chart enables its creation button).
    virtual void AposDefinirNiveis() {}
    // The hidden source columns after the visible ones.
    virtual void MontaColunasOcultas() {}

    Connection &Conexao() const;
    const TDescricaoVinculoDePara &FDescricao;
    TConsultaGrupoDAO *FDAOConsulta = nullptr;
    std::unique_ptr<TLogEvent> FLogEvent;
    QPointer<QObject> FedPlaPadrao;
    QPointer<QObject> FedPreparacao;
    int FPlano = 0;
    int FPreparacao = 0;
    TTipoIntegracaoDePara FTipoIntegracao = tiGerador;
    bool FCTALONPadrao = false;

private:
    void montaColunas();
    void criaSubNivel(QTreeWidgetItem *node);
    void adicionaFilhos(QTreeWidgetItem *node);
    void fechaEditor(bool devolveFoco);
    void saiuEditor(int kind);
    TEdit_Codigo_Search_QZM *m_master = nullptr; // the target plan, master of edCodigoFuturo
    QString m_inicialEditor;
    bool m_salvando = false;
};

} // namespace zorv
