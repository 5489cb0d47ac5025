#pragma once
// TBalanceteMontagem: the trial balance's data, headless. From an
// OpcoesBalancete it works out the run lists (companies, cost centres,
// developments, entry types), calls the balance engine (TContasPlanosMGR)
// in the variant the options ask for, post-processes the rows and fills the
// report's data sets: the main rows ("Dados"), the branches ("Filiais"),
// the mandatory accounts without movement ("Contas Obrigatórias"), the
// three summaries ("Resumo", "ResumoDebitos", "ResumoCreditos") and the
// cost-centre detail ("Lançamentos CC"); in the model "Centro de custo por
// coluna" the main rows are the pivot with one balance column per centre.
//
// What only a screen can do (open the branch or cost-centre selection when
// nothing is ticked, list the mandatory accounts of a company) comes in as
// callbacks; without them the run goes on with what the options hold.
//
// A run refused by its options throws EBalancete with the Portuguese
// message for the user (formula lines, which are not part of this system
// yet, and the development/cost-centre detail without a "tomador"). Engine
// refusals (lists that are not integers, a reversed period) pass through
// as the engine's EBalancete.

#include "statements/OpcoesBalancete.h"

#include "platform/accounting/BalanceteParametros.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorv {

class ClientDataSet;
class Connection;
class TContasPlanosMGR;

class TBalanceteMontagem : public QObject {
    Q_OBJECT
public:
    // The connection the engine and the queries use; owner parents this object.
    TBalanceteMontagem(Connection &conexao, const OpcoesBalancete &opcoes, QObject *owner = nullptr);
    ~TBalanceteMontagem() override;

    const OpcoesBalancete &opcoes() const { return m_op; }
    void setOpcoes(const OpcoesBalancete &opcoes) { m_op = opcoes; }

    // --- hooks of the screen -----------------------------------------------------
    // spFiliais clicked (branch detail and no branch ticked): the branches now
    // ticked ("" none).
    std::function<QString()> onSelecionarFiliais;
    // spCC clicked (cost-centre detail and no centre passed): the centres now
    // ticked for the companies given ("" none).
    std::function<QString(const QString &empresas)> onSelecionarCentrosCusto;
    // The mandatory accounts (BDCODTPLA) of a company in a chart
    // (TControleContasMGR.GetContasObrigatorias); unset: none.
    std::function<QList<int>(int empresa, int plano)> onContasObrigatorias;

    // --- the run -----------------------------------------------------------------
    // Builds every data set. prCodEmp: the branches ticked in the selector
    // (overrides OpcoesBalancete::filiaisMarcadas when not empty);
    // prCodTPCC: the cost centres ticked (likewise centrosCustoMarcados).
    // Answers whether there is something to print.
    bool Executar(const QString &prCodEmp = QString(), const QString &prCodTPCC = QString());
    bool dadosEncontrados() const { return m_dados; }

    // The Parts' operations, usable one by one.
    QString getCodigoEmpresas();
    // The cost centres named by developments as "tomador": the trial-balance
    // form (formaRazao false) gives one text with their codes joined by ",";
    // the ledger form (one development) the classifications of that centre
    // and of the centres under it, joined by ",". "" when none (or when the
    // developments table does not exist). Non-integer lists throw EBalancete.
    QString GetCCDetalharEmpreendimento(const QString &empreendimentos, bool formaRazao);
    void setDSBalanceteMensal();
    void setBalanceteMensal(const QDate &inicioMes);
    // Restricts the main rows to the account range (formula lines): filter on.
    void regraParaFormulas();
    void pCalculaResumo(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal);
    // The summary rule of the options: "Não somar fórmulas no resumo" is
    // available exactly when "Mostrar resumo no final" and "Fórmulas" are ticked.
    static bool pControlaSomaForResumo(bool ckResumo, bool ckFormulas) { return ckResumo && ckFormulas; }

    // The engine arguments of each call variant (what Executar passes).
    enum TChamada { chMensal, chModelo1Principal, chModelo1DetalheComCC, chModelo1DetalheSemCC, chDetalhe, chPrincipal };
    BalanceteParametros parametros(TChamada chamada, const QDate &inicio, const QDate &fim) const;

    // Lists of the last run.
    QString empresas() const { return m_empresas; }
    QString centrosCusto() const { return m_centrosCusto; }
    QString empreendimentos() const { return m_empreendimentos; }
    QString tiposLancamento() const { return m_tiposLancamento; }
    int plano() const { return m_plano; }
    // The report should be printed landscape (CPF/CNPJ or last-entry date).
    bool paisagem() const { return m_paisagem; }
    // The run ended because the engine's secondary-chart answer was no.
    bool paradoPeloPlanoSecundario() const { return m_paradoSecundario; }

    // --- the data sets -----------------------------------------------------------
    TContasPlanosMGR *FContasPlanosDAO() const { return m_dao.get(); }     // main engine manager
    TContasPlanosMGR *FContasPlanosDAO_CC() const { return m_daoCC.get(); } // cost-centre detail manager
    // "Dados": the pivot in the column model after a run with data, else the engine's rows.
    ClientDataSet &Dados() const;
    // The engine's rows (also in the column model).
    ClientDataSet &DadosBalancete() const;
    ClientDataSet *Pivo() const { return m_pivo.get(); }                  // null outside the column model
    ClientDataSet &Filiais() const { return *m_filiais; }                  // BDCODEMPFILIAL, BDNOMEMP, BDCNPJEMP, BDAPEEMP
    ClientDataSet &ContasObrigatorias() const { return *m_ctaObrig; }      // BDCODTPLA, BDCTALON, BDNOMCTA
    ClientDataSet &cdsResumoTotais() const { return *m_resTot; }           // "Resumo"
    ClientDataSet &cdsResumoDebitos() const { return *m_resDeb; }          // "ResumoDebitos"
    ClientDataSet &cdsResumoCreditos() const { return *m_resCre; }         // "ResumoCreditos"
    ClientDataSet &LancamentosCC() const;                                  // "Lançamentos CC" (detail)
    ClientDataSet *FDSBalanceteMensal() const { return m_mensal.get(); }
    // The balance clone of the report functions, rebuilt from "Dados":
    // BDCODEMP (BDCODEMPFILIAL with branch detail), BDCODTPCC, BDCODCTA,
    // BDCTALON, BDGRPCTA and the five amounts; index "iPADRAO" on
    // "BDCODEMP;BDCODTPCC;BDCODCTA", active.
    ClientDataSet *CreateCloneDAO();
    ClientDataSet *FCloneDAO() const { return m_clone.get(); }

    // The messages refusing the options whose registers this system does
    // not have yet.
    static QString mensagemContasReferenciais();
    static QString mensagemTomador();

private:
    void lerEmpresa();
    QString listaCentrosCusto(const QString &passada);
    QString listaEmpreendimentos();
    QString listaTiposLancamento() const;
    void contasDoIntervalo();
    bool passeMensal();
    bool passeNormal(const QString &filiaisPassadas, const QString &ccPassados);
    void posProcessar();
    void montarDetalheCC(bool modelo1ComCC);
    // "Fórmulas": the formula accounts of the engine's rows evaluated over
    // the screen's whole period; with "Somar fórmulas as títulos" added into
    // their synthetic accounts, and only then the levels ticked kept.
    void aplicarFormulas(bool detalheTotaliza);
    void contasObrigatorias();
    void removerSemCCUnico();
    void montarFiliais();
    void montarPivo();
    QString ultimaClassificacaoSob(const QString &classificacao) const;

    Connection &m_conn;
    OpcoesBalancete m_op;
    std::unique_ptr<TContasPlanosMGR> m_dao;
    std::unique_ptr<TContasPlanosMGR> m_daoCC;
    std::unique_ptr<ClientDataSet> m_mensal;
    std::unique_ptr<ClientDataSet> m_pivo;
    std::unique_ptr<ClientDataSet> m_clone;
    std::unique_ptr<ClientDataSet> m_filiais;
    std::unique_ptr<ClientDataSet> m_ctaObrig;
    std::unique_ptr<ClientDataSet> m_resTot;
    std::unique_ptr<ClientDataSet> m_resDeb;
    std::unique_ptr<ClientDataSet> m_resCre;
    QString m_empresas;
    QString m_filiaisPassadas;
    QString m_ccPassados;
    QString m_centrosCusto;
    QString m_empreendimentos;
    QString m_tiposLancamento;
    int m_plano = 0;
    int m_contaInicial = 0;
    int m_contaFinal = 0;
    QString m_clsInicial;
    QString m_clsFinal;
    bool m_dados = false;
    bool m_paisagem = false;
    bool m_paradoSecundario = false;
};

} // namespace zorv
