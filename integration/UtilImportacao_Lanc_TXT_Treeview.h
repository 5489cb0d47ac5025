#pragma once
// TUtilImportacao_Lanc_TXT_Treeview: the worker of the review of entries
// read from a text layout (TfrConsultaImportaLancTXT). Its one group,
// "Lançamentos", is the rows of the import that opened the review (that
// import keeps them); the splits follow their entries' keys.
//
// Importing (one transaction): GetChaveServidor reserves the entry keys of
// each company of the rows (TContabilizacaoMGR::GetChaveLancamento with the
// row count and true) and hands the first to SetChaveServidor; Grava posts
// the rows under those keys (GravaImportacaoLancamentos: participants,
// entries, splits, notes, the audit record); GetAntesFinalizarProcesso,
// only with the automatic-transaction flag and when "Lançamentos" stored
// rows, groups the period's entries of each company of the rows into SPED
// transactions. The review's rows take the server keys once it committed.

#include "platform/importacao/PostagemImportacao.h"
#include "platform/services/TUtilImportacao_Padrao_Treeview.h"

#include <QDate>
#include <QPointer>

namespace zorv {

class ClientDataSet;

// The legend of a review row: each line ready to show, empty when the row
// has nothing of it.
struct LegendaRevisao {
    QString debito, credito;
    QString participanteDebito, participanteCredito;
    QString empreendimentoDebito, unidadeDebito, empreendimentoCredito, unidadeCredito;
    QString historico;
};

class TUtilImportacao_Lanc_TXT_Treeview : public TUtilImportacao_Padrao_Treeview {
    Q_OBJECT
public:
    explicit TUtilImportacao_Lanc_TXT_Treeview(QObject *owner = nullptr);
    ~TUtilImportacao_Lanc_TXT_Treeview() override;

    // What the screen read from its parameters.
    void SetCodEmp(int empresa) { m_empresa = empresa; }
    void SetDtIni(const QDate &data) { m_dataInicial = data; }
    void SetDtFim(const QDate &data) { m_dataFinal = data; }
    void SetTransacaoAuto(bool gerar) { m_transacaoAutomatica = gerar; }
    int CodEmp() const { return m_empresa; }
    QDate DtIni() const { return m_dataInicial; }
    QDate DtFim() const { return m_dataFinal; }
    bool TransacaoAuto() const { return m_transacaoAutomatica; }

    // The import that opened the review: an IImportacaoRevisada gives its
    // rows and options; any other object is searched for datasets named
    // after the groups ("Lançamentos", "Rateios", "Participantes").
    virtual void SetImportacao(QObject *importacao);
    // The rows without an import behind them (tests, the sibling imports).
    virtual void SetLancamentos(ClientDataSet *lancamentos, ClientDataSet *rateios,
                                ClientDataSet *participantes = nullptr);
    QObject *Importacao() const { return m_importacao.data(); }
    IImportacaoRevisada *ImportacaoRevisada() const;
    ClientDataSet *Lancamentos() const { return m_lancamentos; }
    ClientDataSet *Rateios() const { return m_rateios; }
    ClientDataSet *Participantes() const { return m_participantes; }

    // The options of the posting: the import's, with the screen's company,
    // dates and flag where the screen has them.
    OpcoesGravacaoImportacao OpcoesGravacao() const;
    // The legend of the current row of the entries (accounts of the row's
    // own chart, participants as named in the row's month, or as the import
    // creates them; histories of the row's history plan).
    LegendaRevisao Legenda(Connection &c);
    // The participant flag (BDPARTICIPANTE) of an account of the row's
    // chart (the company's when the row names none); 0 when unknown.
    int ParticipanteDaConta(int plano, int conta) const;

    // What the last import stored.
    const ResultadoGravacaoImportacao &Resultado() const { return m_resultado; }
    // SPED transactions formed by the last import.
    int TransacoesGeradas() const { return m_transacoes; }

protected:
    void ConsisteDados(TInconsistencias_QZM &lista) override;
    void GetChaveServidor(Connection &c) override;
    void Grava(Connection &c) override;
    void GetAntesFinalizarProcesso(Connection &c) override;
    // Whether GetChaveLancamento is asked with its flag.
    virtual bool FlagChaveLancamento() const { return true; }
    // Reserves the entry keys of every company of the rows.
    void ChavesLancamentos(Connection &c);

    ClientDataSet *m_lancamentos = nullptr;
    ClientDataSet *m_rateios = nullptr;
    ClientDataSet *m_participantes = nullptr;

private:
    QPointer<QObject> m_importacao;
    int m_empresa = 0;
    QDate m_dataInicial;
    QDate m_dataFinal;
    bool m_transacaoAutomatica = false;
    ResultadoGravacaoImportacao m_resultado;
    int m_transacoes = 0;
};

} // namespace zorv
