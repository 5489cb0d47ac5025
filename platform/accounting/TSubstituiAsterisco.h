#pragma once
// TSubstituiAsterisco: fills the asterisk variables of a complement (or of
// a history written as a complement template) with the data of one entry.
//
// Syntax of a template:
//   *NAME*  a variable (names below, compared without regard to case); it
//           is replaced by its value, the empty text when the entry has none
//           (no participant, no document...);
//   *       a bare marker: the place the complement goes into a history
//           template (see SetSubstituiComplemento); otherwise kept as typed;
//   **      one literal asterisk.
// A name that is not one of the variables is no variable: "*XYZ*" keeps
// both asterisks as bare markers around the text.
//
// Variables:
//   D, C               debit / credit account (its reduced code)
//   ND, NC             name of the debit / credit account (BDNOMCTA)
//   AD, AC             abbreviation of the debit / credit account (BDAPECTA)
//   T                  the entry date, "dd/mm/yyyy"
//   M                  month and year of the date, "mm/yyyy"
//   N                  the month before the date's month, "mm/yyyy"
//   F                  the last day of the date's month, "dd/mm/yyyy"
//   DC                 the document
//   L                  the batch
//   V                  the value, "1.234,56"
//   PD, PC             name of the debit / credit participant
//   CNPJCPF_PD, _PC    document (CNPJ or CPF) of the debit / credit participant
//   EMP_D, EMP_C       development of the debit / credit side
//   UND_D, UND_C       real-estate unit of the debit / credit side
//   ADQ_D, ADQ_C       acquirer of the debit / credit side
//   CTT_D, CTT_C       contract number of the debit / credit side
//
// Where the values come from: what the caller set (setters and the public
// fields), and for everything it did not set, the entry itself when a
// company and key are given (ZORV_EMPRESAS_TLAN, its long complement and its
// real-estate sides). Names of accounts, participants and histories are read
// once per expander and kept until InicializaVariaveis(true).
//
// Two switches:
//   SetSubstituiComplemento(true): when the entry's history holds a bare
//     marker, the result is the history's description with the complement in
//     its markers ("Recebimento NF *" + "123" -> "Recebimento NF 123"). A
//     complement that already starts with the history's fixed text (it was
//     written from the same template) is taken as it is.
//   SetPulaComplemento(true): a history marked as needing no complement
//     (BDPULACOMPL) gives the empty text.
//
//     TSubstituiAsterisco s(this);
//     s.InicializaVariaveis(false);
//     s.SetHistorico(plano, codigo);
//     s.SetDebito(11);
//     s.SetSubstituiComplemento(true);
//     QString texto = s.GetComplementoAsterisco(empresa, complemento, 0);

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorv {

class Connection;

class TSubstituiAsterisco : public QObject {
    Q_OBJECT
public:
    explicit TSubstituiAsterisco(QObject *owner = nullptr);
    ~TSubstituiAsterisco() override;

    // The connection it reads on: the one set, else the owner's (ConexaoDoDono).
    void SetConnection(Connection *c) { m_conn = c; }

    // Forgets the entry's values, the switches and the public fields; with
    // prLimparCache also the names read so far (accounts, participants,
    // histories).
    void InicializaVariaveis(bool prLimparCache = false);

    // --- the entry's values (each overrides what the entry row holds) ----------------
    void SetPlanoHistorico(int plano) { m_v.planoHistorico = plano; }
    void SetHistorico(int historico) { m_v.historico = historico; }
    void SetHistorico(int plano, int historico)
    {
        SetPlanoHistorico(plano);
        SetHistorico(historico);
    }
    void SetPlanoContas(int plano) { m_v.plano = plano; }
    void SetData(const QDate &data) { m_v.data = data; }
    void SetDebito(int conta) { m_v.debito = conta; }
    void SetCredito(int conta) { m_v.credito = conta; }
    void SetParticipanteDebito(int participante) { m_v.participanteDebito = participante; }
    void SetParticipanteCredito(int participante) { m_v.participanteCredito = participante; }
    void SetDocumento(const QString &documento) { m_v.documento = documento; }
    void SetComplemento(const QString &complemento) { m_v.complemento = complemento; }
    void SetLote(const QString &lote) { m_v.lote = lote; }
    void SetValor(Currency valor) { m_v.valor = valor; }

    void SetSubstituiComplemento(bool on) { m_substituiComplemento = on; }
    void SetPulaComplemento(bool on) { m_pulaComplemento = on; }

    // --- fields the callers fill directly ----------------------------------------------
    int FCodEmp = 0;        // company of the entry (when GetComplementoAsterisco gets 0)
    qint64 FChave = 0;      // key of the entry (when GetComplementoAsterisco gets 0)
    int FCodPlanilha = 0;   // template plan: its entries are not read, only the values set count
    int FCodEmpEmpreend = 0;
    QString FEmpreendimentoD, FEmpreendimentoC;   // "0" or empty: none
    QString FUnidImobiliariaD, FUnidImobiliariaC;
    QString FAdquirenteD, FAdquirenteC;
    QString FNrContratoD, FNrContratoC;

    // The complement with its variables filled. prValor: the text to expand
    // (empty: the complement set, else the entry's). prEmpresa / prChave: the
    // entry whose values fill what was not set (0: FCodEmp / FChave; a key of
    // 0 reads nothing).
    QString GetComplementoAsterisco(int prEmpresa, const QString &prValor, qint64 prChave);
    // The same with a fresh expander owned by owner (report functions).
    static QString GetComplementoAsterisco(QObject *owner, int prEmpresa, const QString &prValor, qint64 prChave);

    // The variable names, in the order above.
    static const QStringList &Variaveis();

    // The text with its variables replaced: valor answers a variable's value
    // (std::nullopt for a name that is no variable); each bare marker becomes
    // *marcador when given, else stays. No database.
    using ValorVariavel = std::function<std::optional<QString>(const QString &nome)>;
    static QString Substituir(const QString &texto, const ValorVariavel &valor,
                              const std::optional<QString> &marcador = std::nullopt);

private:
    struct Valores {
        std::optional<int> planoHistorico, historico, plano, debito, credito, participanteDebito,
            participanteCredito;
        std::optional<QDate> data;
        std::optional<QString> documento, complemento, lote;
        std::optional<Currency> valor;
    };
    struct Conta {
        QString nome, apelido;
    };
    struct Participante {
        QString nome, documento;
    };
    struct Historico {
        QString descricao;
        bool pulaComplemento = false;
    };
    // The real-estate texts of the two sides (0 debit, 1 credit).
    struct Imobiliario {
        QString empreendimento[2], unidade[2], adquirente[2], contrato[2];
    };

    Connection &conexao() const;
    // Fills what was not set from the entry's row; false when it does not exist.
    void carregaLancamento(int empresa, qint64 chave, Valores &v, Imobiliario &imob);
    // The company's chart and history plan for what is still unset.
    void carregaEmpresa(int empresa, Valores &v);
    std::optional<QString> valorVariavel(const QString &nome, const Valores &v, const Imobiliario &imob);
    const Conta &conta(int plano, int codigo);
    const Participante &participante(int codigo);
    const Historico &historico(int plano, int codigo);

    Connection *m_conn = nullptr;
    Valores m_v;
    bool m_substituiComplemento = false;
    bool m_pulaComplemento = false;
    QHash<QString, Conta> m_contas;
    QHash<int, Participante> m_participantes;
    QHash<QString, Historico> m_historicos;
};

} // namespace zorv
